/*
 * Runs a watch on a registry key against real changes made through a scratch key. The fixture
 * writes a first value before it opens the watch. The tests of changes then take the signal that a
 * new watch starts with, arm the notification, change the key and poll until the change shows. A
 * signal is used up by the call that sees it, so these steps have to keep their order.
 */
#include "win32_configuration_registry.h"

#include "scratch_key.h"

#include <gtest/gtest.h>

namespace {

// Asking also resets the signal, so a second call gives false until something new arrives. A
// failed test of the watch is recorded as a failure and counts as no change.
bool changed(ConfigurationRegistryWatch &watch)
{
    RegistryRead<bool> test = watch.testChanged();
    EXPECT_TRUE(test.status.ok()) << test.status.code;
    return test.value.value_or(false);
}

} // namespace

class ConfigurationWatchTest : public ::testing::Test {
protected:
    ScratchKey scratch{L"ConfigurationWatch"};
    Win32ConfigurationRegistry registry{scratch.path()};
    std::unique_ptr<ConfigurationRegistryWatch> watch;

    void SetUp() override
    {
        scratch.setDword(L"debugLevel", 10);
        RegistryOpen<ConfigurationRegistryWatch> opened = registry.openWatch();
        ASSERT_TRUE(opened.status.ok()) << opened.status.code;
        watch = std::move(opened.handle);
    }

    // Notifications are delivered asynchronously: wait for one for at most
    // a generous time, without depending on how fast it comes.
    bool changeArrives()
    {
        // 500 rounds of 10 ms make about 5 seconds before it gives up.
        for (int i = 0; i < 500; ++i) {
            if (changed(*watch)) {
                return true;
            }
            Sleep(10);
        }
        return false;
    }
};

TEST_F(ConfigurationWatchTest, TheEventStartsSignalledOnce)
{
    EXPECT_TRUE(changed(*watch));
    EXPECT_FALSE(changed(*watch));
}

TEST_F(ConfigurationWatchTest, AChangedValueSignalsTheArmedEvent)
{
    ASSERT_TRUE(changed(*watch));
    ASSERT_TRUE(watch->armChangeNotification().ok());
    EXPECT_FALSE(changed(*watch));
    scratch.setDword(L"debugLevel", 11);
    EXPECT_TRUE(changeArrives());
    EXPECT_FALSE(changed(*watch));
}

TEST_F(ConfigurationWatchTest, AChangeInASubkeySignalsTheArmedEvent)
{
    ASSERT_TRUE(changed(*watch));
    ASSERT_TRUE(watch->armChangeNotification().ok());
    scratch.setSubkeyText(L"Nested", L"note", L"changed");
    EXPECT_TRUE(changeArrives());
}

TEST_F(ConfigurationWatchTest, EachChangeNeedsTheNotificationArmedAgain)
{
    ASSERT_TRUE(changed(*watch));
    ASSERT_TRUE(watch->armChangeNotification().ok());
    scratch.setDword(L"debugLevel", 11);
    ASSERT_TRUE(changeArrives());
    // The first arming was spent on the value 11; without this second one the value 12 would go
    // unnoticed.
    ASSERT_TRUE(watch->armChangeNotification().ok());
    scratch.setDword(L"debugLevel", 12);
    EXPECT_TRUE(changeArrives());
}

TEST(ConfigurationWatch, OpeningAWatchOfAMissingKeyFails)
{
    Win32ConfigurationRegistry registry(L"SOFTWARE\\ZephrinKioskTests\\DoesNotExist");
    RegistryOpen<ConfigurationRegistryWatch> opened = registry.openWatch();
    EXPECT_EQ(opened.handle, nullptr);
    EXPECT_EQ(opened.status.code, ERROR_FILE_NOT_FOUND);
}

/*
 * Checks opening the configuration key, reading its values and the errors reported on the way. The
 * fixture tests each expect a different prepared state of the real key: missing, empty or filled.
 * They therefore cannot all pass against one state, and each must run after its own preparation.
 * The remaining tests create the key they read.
 */
#include "win32_configuration_registry.h"

#include "scratch_key.h"

#include <gtest/gtest.h>

// Tests named ConfigurationKeyFixture* check the real configuration key as
// registry_configuration_test.sh prepared it with reg.exe; the others use a
// scratch key of their own.

namespace {

// Expects the read itself to succeed, so an empty result means that the value is absent or of
// another type, not that an error occurred. The check is not fatal: the test goes on after a
// failure.
std::optional<std::wstring> stringOf(ConfigurationRegistryKey &key, const wchar_t *name)
{
    RegistryRead<std::wstring> read = key.readString(name);
    EXPECT_TRUE(read.status.ok()) << name << ": " << read.status.code;
    return read.value;
}

std::optional<std::int64_t> integerOf(ConfigurationRegistryKey &key, const wchar_t *name)
{
    RegistryRead<std::int64_t> read = key.readInteger(name);
    EXPECT_TRUE(read.status.ok()) << name << ": " << read.status.code;
    return read.value;
}

// The names read from the empty key, each once as text and once as an integer.
const wchar_t *const kConfigurationNames[] = {
    L"server", L"kioskPort", L"monitorPort", L"primaryPort", L"debugLevel", L"fileCheckInterval", L"tickleInterval",
    L"booster1", L"booster1Port", L"booster2", L"booster2Port", L"booster3", L"booster3Port", L"booster4",
    L"booster4Port", L"booster5", L"booster5Port",
};

} // namespace

TEST(ConfigurationKeyFixtureMissing, OpeningFailsWithTheSystemErrorAndItsText)
{
    Win32ConfigurationRegistry registry;
    EXPECT_EQ(registry.keyPath(), L"SOFTWARE\\WOW6432Node\\Zephrin\\WinClient");
    RegistryOpen<ConfigurationRegistryKey> opened = registry.openKey();
    EXPECT_EQ(opened.handle, nullptr);
    EXPECT_EQ(opened.status.code, ERROR_FILE_NOT_FOUND);
    // The message must carry the code, 2 for ERROR_FILE_NOT_FOUND.
    EXPECT_NE(opened.status.message.find(L"(2)"), std::wstring::npos);
    // The suffix " (2)" alone is four characters long, so a longer message also holds some text.
    EXPECT_GT(opened.status.message.size(), 4u);

    // Watching a missing key must fail with the same code as opening it.
    RegistryOpen<ConfigurationRegistryWatch> watch = registry.openWatch();
    EXPECT_EQ(watch.handle, nullptr);
    EXPECT_EQ(watch.status.code, ERROR_FILE_NOT_FOUND);
}

TEST(ConfigurationKeyFixtureEmpty, EveryValueIsAbsentWithoutError)
{
    Win32ConfigurationRegistry registry;
    RegistryOpen<ConfigurationRegistryKey> opened = registry.openKey();
    // Fatal on failure, because the handle is dereferenced below.
    ASSERT_TRUE(opened.status.ok()) << opened.status.code;
    for (const wchar_t *name : kConfigurationNames) {
        EXPECT_FALSE(stringOf(*opened.handle, name).has_value()) << name;
        EXPECT_FALSE(integerOf(*opened.handle, name).has_value()) << name;
    }
}

// Reads most names both ways: a value may answer as text, as an integer or as neither, but no
// value here answers as both.
TEST(ConfigurationKeyFixtureValues, EachTypeGivesAStringAnIntegerOrNothing)
{
    Win32ConfigurationRegistry registry;
    RegistryOpen<ConfigurationRegistryKey> opened = registry.openKey();
    ASSERT_TRUE(opened.status.ok()) << opened.status.code;
    ConfigurationRegistryKey &key = *opened.handle;

    EXPECT_EQ(stringOf(key, L"server"), std::wstring(L"mgmt.example.test"));
    EXPECT_EQ(integerOf(key, L"server"), std::nullopt);
    // A port stored as text is not an integer.
    EXPECT_EQ(integerOf(key, L"kioskPort"), std::nullopt);
    EXPECT_EQ(stringOf(key, L"kioskPort"), std::wstring(L"20021"));
    EXPECT_EQ(integerOf(key, L"monitorPort"), 20011);
    EXPECT_EQ(stringOf(key, L"monitorPort"), std::nullopt);
    EXPECT_EQ(integerOf(key, L"primaryPort"), 20016);
    EXPECT_EQ(integerOf(key, L"debugLevel"), std::nullopt);
    EXPECT_EQ(stringOf(key, L"debugLevel"), std::wstring(L"11"));
    // 2 to the power of 40 does not fit in 32 bits, so this value must come through the 64-bit
    // path.
    EXPECT_EQ(integerOf(key, L"fileCheckInterval"), 1LL << 40);
    EXPECT_EQ(integerOf(key, L"tickleInterval"), std::nullopt);
    EXPECT_EQ(stringOf(key, L"tickleInterval"), std::nullopt);
    // Environment references stay as stored.
    EXPECT_EQ(stringOf(key, L"booster1"), std::wstring(L"%SystemRoot%\\relay"));
    // The largest 32-bit value, 0xFFFFFFFF; read as signed it would come out as -1.
    EXPECT_EQ(integerOf(key, L"booster1Port"), 4294967295LL);
    EXPECT_EQ(stringOf(key, L"booster2"), std::nullopt);
    // An empty string that is present differs from an absent value, which would be nullopt.
    EXPECT_EQ(stringOf(key, L"booster3"), std::wstring());
    EXPECT_EQ(integerOf(key, L"booster3Port"), std::nullopt);
    EXPECT_EQ(stringOf(key, L"booster4"), std::nullopt);
}

TEST(Win32ConfigurationRegistry, ReadsTheKeyItWasGiven)
{
    ScratchKey scratch(L"ConfigurationKey");
    scratch.setText(L"server", REG_SZ, L"scratch.example.test");
    scratch.setDword(L"kioskPort", 20030);

    Win32ConfigurationRegistry registry(scratch.path());
    RegistryOpen<ConfigurationRegistryKey> opened = registry.openKey();
    ASSERT_TRUE(opened.status.ok());
    EXPECT_EQ(stringOf(*opened.handle, L"server"), std::wstring(L"scratch.example.test"));
    EXPECT_EQ(integerOf(*opened.handle, L"kioskPort"), 20030);
    // Never set in the scratch key, so an integer here would have come from some other key.
    EXPECT_EQ(integerOf(*opened.handle, L"monitorPort"), std::nullopt);
}

TEST(Win32ConfigurationRegistry, AKeyDeletedWhileOpenGivesASystemError)
{
    // Held by pointer so that the test can end its life early, while the key is still open.
    auto scratch = std::make_unique<ScratchKey>(L"DeletedWhileOpen");
    scratch->setText(L"server", REG_SZ, L"gone");
    Win32ConfigurationRegistry registry(scratch->path());
    RegistryOpen<ConfigurationRegistryKey> opened = registry.openKey();
    ASSERT_TRUE(opened.status.ok());
    scratch.reset();

    RegistryRead<std::wstring> read = opened.handle->readString(L"server");
    EXPECT_FALSE(read.status.ok());
    // That code stands for a missing value, which stringOf shows to be read as absent without
    // error. A deleted key must stay distinguishable from it.
    EXPECT_NE(read.status.code, ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(read.value.has_value());
}

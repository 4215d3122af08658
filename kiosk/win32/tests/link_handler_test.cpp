/*
 * Registers a URL scheme under a test branch of the current user's registry and reads back the
 * keys that Windows uses to open such links. The fixture removes the whole branch after each test,
 * so no test sees the keys of another.
 */
#include "link_handler.h"

#include "registry_key.h"

#include <gtest/gtest.h>

namespace {

const std::wstring classes = L"Software\\ZephrinKioskTests\\Classes";

std::wstring readText(const std::wstring &path, const std::wstring &name)
{
    RegistryKey key;
    EXPECT_EQ(key.open(HKEY_CURRENT_USER, path, KEY_READ), ERROR_SUCCESS) << std::string(path.begin(), path.end());
    std::optional<std::wstring> value;
    EXPECT_EQ(key.readString(name, value), ERROR_SUCCESS);
    return value.value_or(L"<none>");
}

class LinkHandler : public testing::Test {
protected:
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\ZephrinKioskTests"); }
};

} // namespace

TEST_F(LinkHandler, OpensTheProgramWithTheLinkAsItsOneArgument)
{
    const std::wstring program = L"C:\\Program Files\\Zephrin\\kiosk.exe";
    ASSERT_EQ(registerLinkHandler(classes, L"zephrin-kiosk", L"Zephrin Kiosk", program), ERROR_SUCCESS);
    EXPECT_EQ(readText(classes + L"\\zephrin-kiosk", L""), L"URL:Zephrin Kiosk");
    // This value has no text; its mere presence marks the key as a URL scheme.
    EXPECT_EQ(readText(classes + L"\\zephrin-kiosk", L"URL Protocol"), L"");
    EXPECT_EQ(readText(classes + L"\\zephrin-kiosk\\shell\\open\\command", L""),
              L"\"C:\\Program Files\\Zephrin\\kiosk.exe\" \"%1\"");
}

TEST_F(LinkHandler, ASecondRegistrationReplacesTheProgram)
{
    ASSERT_EQ(registerLinkHandler(classes, L"zephrin-kiosk", L"Zephrin Kiosk", L"C:\\old\\kiosk.exe"), ERROR_SUCCESS);
    ASSERT_EQ(registerLinkHandler(classes, L"zephrin-kiosk", L"Zephrin Kiosk", L"D:\\new\\kiosk.exe"), ERROR_SUCCESS);
    EXPECT_EQ(readText(classes + L"\\zephrin-kiosk\\shell\\open\\command", L""), L"\"D:\\new\\kiosk.exe\" \"%1\"");
}

/*
 * Checks that the display language is read as a well-formed locale name and that the preferred and
 * default sources give the same one. isLocaleName tests the form only, not whether the language
 * exists, and has a test of its own because the others rely on it. The last test compares with an
 * expected name from the environment and is skipped without one.
 */
#include "ui_language.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

// A language, then optional script, region or variant subtags: "de-DE", "zh-Hant-TW".
bool isLocaleName(const std::wstring &name)
{
    // Static, so the pattern is compiled once. regex_match has to consume the whole string, which
    // is why the trailing newline in "de-DE\n" fails.
    static const std::wregex form(L"[a-z]{2,3}(-[A-Za-z0-9]{2,8})*");
    return std::regex_match(name, form);
}

} // namespace

TEST(UiLanguage, LocaleNameFormCheck)
{
    for (const wchar_t *good : {L"de-DE", L"en-US", L"fr", L"zh-Hant-TW", L"fil-PH"}) {
        EXPECT_TRUE(isLocaleName(good)) << good;
    }
    // Each entry breaks one rule: no language, an underscore as separator, capitals in the
    // language, an empty subtag, a language of more than three letters, a trailing newline.
    for (const wchar_t *bad : {L"", L"de_DE", L"DE-de", L"de-", L"german", L"de-DE\n"}) {
        EXPECT_FALSE(isLocaleName(bad)) << bad;
    }
}

TEST(UiLanguage, IsAWellFormedLocaleName)
{
    std::wstring name;
    ASSERT_EQ(readUiLanguage(name), static_cast<unsigned long>(ERROR_SUCCESS));
    EXPECT_TRUE(isLocaleName(name)) << name;
}

TEST(UiLanguage, PreferredAndDefaultLanguagesAgree)
{
    std::wstring preferred;
    std::wstring fallback;
    std::wstring chosen;
    ASSERT_EQ(readPreferredUiLanguage(preferred), static_cast<unsigned long>(ERROR_SUCCESS));
    ASSERT_EQ(readDefaultUiLanguage(fallback), static_cast<unsigned long>(ERROR_SUCCESS));
    ASSERT_EQ(readUiLanguage(chosen), static_cast<unsigned long>(ERROR_SUCCESS));
    EXPECT_TRUE(isLocaleName(fallback)) << fallback;
    // Holds on a machine whose first preferred language is also its default display language.
    EXPECT_EQ(preferred, fallback);
    EXPECT_EQ(chosen, preferred);
}

// Run with the session's language set (under Wine: LC_ALL) and the name it
// must give in ZP_EXPECTED_UI_LANGUAGE.
TEST(UiLanguage, FollowsTheSessionsLanguage)
{
    wchar_t expected[LOCALE_NAME_MAX_LENGTH] = {};
    // An empty variable also gives 0 and skips the test.
    if (GetEnvironmentVariableW(L"ZP_EXPECTED_UI_LANGUAGE", expected, LOCALE_NAME_MAX_LENGTH) == 0) {
        GTEST_SKIP() << "ZP_EXPECTED_UI_LANGUAGE is not set";
    }
    std::wstring name;
    ASSERT_EQ(readUiLanguage(name), static_cast<unsigned long>(ERROR_SUCCESS));
    EXPECT_EQ(name, expected);
}

/*
 * Checks the three outcomes of reading the common application data folder: a folder, no folder
 * without an error, and no folder with a system error and its text.
 */
#include "shell_folders.h"

#include <windows.h>

#include <gtest/gtest.h>

// ShellFoldersFixture* tests run with the value removed by
// registry_configuration_test.sh.

TEST(ShellFolders, CommonAppDataIsTheProgramDataFolder)
{
    // The environment variable serves as a second source for the expected folder.
    wchar_t expected[MAX_PATH] = {};
    ASSERT_GT(ExpandEnvironmentStringsW(L"%ProgramData%", expected, MAX_PATH), 0u);

    const CommonAppDataResult result = readCommonAppDataFolder();
    EXPECT_EQ(result.systemError, 0u);
    EXPECT_TRUE(result.errorText.empty());
    ASSERT_TRUE(result.folder.has_value());
    EXPECT_EQ(*result.folder, std::wstring(expected));
}

TEST(ShellFoldersFixtureValueMissing, AMissingValueGivesNoFolderAndNoError)
{
    // A missing value differs from a missing key: `systemError` stays 0 here.
    const CommonAppDataResult result = readCommonAppDataFolder();
    EXPECT_FALSE(result.folder.has_value());
    EXPECT_EQ(result.systemError, 0u);
}

TEST(ShellFoldersFixtureKeyMissing, AMissingKeyIsASystemErrorWithItsText)
{
    const CommonAppDataResult result = readCommonAppDataFolder();
    EXPECT_FALSE(result.folder.has_value());
    EXPECT_EQ(result.systemError, static_cast<unsigned long>(ERROR_FILE_NOT_FOUND));
    // ERROR_FILE_NOT_FOUND is 2, and the text has to carry that number in parentheses.
    EXPECT_NE(result.errorText.find(L"(2)"), std::wstring::npos);
}

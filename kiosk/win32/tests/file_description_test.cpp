/*
 * Reads the description of this test program and of files that have none to give, and compares
 * both the text and the error code.
 */
#include "file_description.h"
#include "test_paths.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

TEST(FileDescription, FirstListedLanguageWithoutSurroundingBlanks)
{
    // Starts with old text to show that the call replaces it rather than appending to it.
    std::wstring description = L"stale";
    ASSERT_EQ(readFileDescription(ownProgramPath(), description), static_cast<unsigned long>(ERROR_SUCCESS));
    EXPECT_EQ(description, L"Kiosk Win32 test program");
}

TEST(FileDescription, FilesWithoutOneGiveTheSystemsCode)
{
    const std::vector<std::pair<std::wstring, std::vector<unsigned long>>> cases = {
        // No version resource at all (the test program's resources are in its .rc).
        {systemFile(L"notepad.exe"), {ERROR_RESOURCE_DATA_NOT_FOUND, ERROR_RESOURCE_TYPE_NOT_FOUND}},
        {systemFile(L"no-such-program.exe"), {ERROR_FILE_NOT_FOUND}},
    };
    for (const auto &[path, codes] : cases) {
        std::wstring description = L"stale";
        const unsigned long code = readFileDescription(path, description);
        // One of the listed codes is enough, as the lack may be reported as missing data or as a
        // missing type.
        EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end()) << code;
        EXPECT_TRUE(description.empty());
    }
}

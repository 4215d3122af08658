/*
 * Compares the account name read through readUserName with the USERNAME variable of the same
 * session.
 */
#include "user_name.h"

#include <windows.h>

#include <gtest/gtest.h>

TEST(UserName, IsTheAccountTheEnvironmentNames)
{
    std::wstring name;
    ASSERT_EQ(readUserName(name), static_cast<unsigned long>(ERROR_SUCCESS));
    EXPECT_FALSE(name.empty());
    // Nulls left over from the reading buffer would count towards the string's length and make the
    // comparison below fail.
    EXPECT_EQ(name.find(L'\0'), std::wstring::npos);

    wchar_t variable[512] = {};
    const DWORD length = GetEnvironmentVariableW(L"USERNAME", variable, 512);
    ASSERT_GT(length, 0u);
    // A result of 512 or more would be the size needed, with no usable value in the buffer.
    ASSERT_LT(length, 512u);
    EXPECT_EQ(name, std::wstring(variable, length));
}

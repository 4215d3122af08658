/*
 * Checks the account lookup for this process, both directly and by process id, and for an id that
 * names no process.
 */
#include "account_sid.h"

#include <windows.h>

#include <gtest/gtest.h>

TEST(AccountSid, OwnAccountHasTheTextFormOfASid)
{
    std::wstring sid;
    ASSERT_EQ(readOwnAccountSid(sid), static_cast<unsigned long>(ERROR_SUCCESS));
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(sid.rfind(L"S-1-", 0), 0u);
    EXPECT_EQ(sid.find_first_not_of(L"S-0123456789"), std::wstring::npos);
}

TEST(AccountSid, ThisProcessByItsIdIsTheOwnAccount)
{
    std::wstring own;
    ASSERT_EQ(readOwnAccountSid(own), static_cast<unsigned long>(ERROR_SUCCESS));
    std::wstring byId;
    ASSERT_EQ(readProcessAccountSid(GetCurrentProcessId(), byId), static_cast<unsigned long>(ERROR_SUCCESS));
    EXPECT_EQ(byId, own);
}

TEST(AccountSid, MissingProcessGivesTheSystemsCode)
{
    // Filled beforehand to show that a failure clears the old text.
    std::wstring sid = L"left over";
    // Process ids are multiples of four: this one never names a process.
    EXPECT_NE(readProcessAccountSid(3, sid), static_cast<unsigned long>(ERROR_SUCCESS));
    EXPECT_TRUE(sid.empty());
}

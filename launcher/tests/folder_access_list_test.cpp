/*
 * Checks grantsUsersMoreThanRead, which decides from a folder's access list whether ordinary users
 * could change its contents. One parameterized suite adds a right beyond reading to an otherwise
 * harmless entry for a broad group and expects refusal. The other feeds complete lists with their
 * expected answers, including the absent and the empty list. Both build FolderAccessList values by
 * hand, so no real folder is touched.
 */
#include "folder_access_list.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace zp::launcher {
namespace {

using Trustee = AccessTrustee;

constexpr std::uint32_t fullAccess = 0x001F01FFu;   // FILE_ALL_ACCESS
constexpr std::uint32_t readAndExecute = 0x001200A9u; // FILE_GENERIC_READ | FILE_GENERIC_EXECUTE

// The broad groups, and each right that goes beyond reading.
class UsersRight : public ::testing::TestWithParam<std::tuple<Trustee, std::uint32_t>> {};

TEST_P(UsersRight, BeyondReadingIsRefused)
{
    const auto [trustee, right] = GetParam();
    // The leading full-access entry for another trustee is acceptable by itself, as the WholeList
    // cases show, so the refusal has to come from the second entry. A check that stopped after the
    // first entry would fail here.
    const FolderAccessList list{true,
                                {{true, Trustee::other, fullAccess}, {true, trustee, readAndExecute | right}}};
    EXPECT_TRUE(grantsUsersMoreThanRead(list));
}

// Combine crosses 5 trustees with 14 masks, giving 70 cases. The single-bit masks share no bit
// with readAndExecute, so each of those cases tests one added right. An undecoded trustee is held
// to the same limit as the known groups.
INSTANTIATE_TEST_SUITE_P(
    FolderAccessList, UsersRight,
    ::testing::Combine(::testing::Values(Trustee::users, Trustee::authenticatedUsers, Trustee::everyone,
                                         Trustee::interactive, Trustee::undecoded),
                       ::testing::Values(0x00000002u,   // FILE_WRITE_DATA, FILE_ADD_FILE
                                         0x00000004u,   // FILE_APPEND_DATA, FILE_ADD_SUBDIRECTORY
                                         0x00000010u,   // FILE_WRITE_EA
                                         0x00000040u,   // FILE_DELETE_CHILD
                                         0x00000100u,   // FILE_WRITE_ATTRIBUTES
                                         0x00010000u,   // DELETE
                                         0x00040000u,   // WRITE_DAC
                                         0x00080000u,   // WRITE_OWNER
                                         0x01000000u,   // ACCESS_SYSTEM_SECURITY
                                         0x02000000u,   // MAXIMUM_ALLOWED
                                         0x10000000u,   // GENERIC_ALL
                                         0x40000000u,   // GENERIC_WRITE
                                         0x001301BFu,   // modify
                                         fullAccess)));

struct ListCase {
    std::string name;
    // In the initializers the first bool tells whether a list exists at all, and the first bool of
    // an entry tells allow (true) from deny (false).
    FolderAccessList list;
    bool refused;
};

class WholeList : public ::testing::TestWithParam<ListCase> {};

TEST_P(WholeList, IsRefusedOnlyWhenTheUsersMayChangeIt)
{
    EXPECT_EQ(grantsUsersMoreThanRead(GetParam().list), GetParam().refused) << GetParam().name;
}

// In the last case the deny covers 0x2 and the allow 0x6, so 0x4 stays granted whichever way the
// deny is counted, and the list is refused. Test names use the index because GoogleTest accepts no
// spaces or punctuation in them; the readable name is printed on failure instead.
INSTANTIATE_TEST_SUITE_P(
    FolderAccessList, WholeList,
    ::testing::Values(
        ListCase{"the launcher's own list: system and administrators full, users read",
                 {true, {{true, Trustee::other, fullAccess}, {true, Trustee::other, fullAccess},
                         {true, Trustee::users, readAndExecute}}},
                 false},
        ListCase{"Wine's list: system and the Unix user full, everyone read",
                 {true, {{true, Trustee::other, fullAccess}, {true, Trustee::other, fullAccess},
                         {true, Trustee::everyone, readAndExecute}}},
                 false},
        ListCase{"generic read and execute",
                 {true, {{true, Trustee::authenticatedUsers, 0xA0000000u}, {true, Trustee::interactive, 0x00100001u}}},
                 false},
        ListCase{"no list at all grants everyone everything", {false, {}}, true},
        ListCase{"an empty list grants nobody anything", {true, {}}, false},
        ListCase{"a deny entry takes rights away", {true, {{false, Trustee::everyone, fullAccess}}}, false},
        ListCase{"one named account may write", {true, {{true, Trustee::other, fullAccess}}}, false},
        ListCase{"an undecoded entry that only reads", {true, {{true, Trustee::undecoded, readAndExecute}}}, false},
        ListCase{"the users' write right after a deny entry for them",
                 {true, {{false, Trustee::users, 0x00000002u}, {true, Trustee::users, 0x00000006u}}},
                 true}),
    [](const ::testing::TestParamInfo<ListCase> &info) { return "case" + std::to_string(info.index); });

} // namespace
} // namespace zp::launcher

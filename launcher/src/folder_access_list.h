#pragma once

// A folder's access list as the log folder's safety check sees it, and the
// decision whether it lets every signed-in user change the folder.

#include <cstdint>
#include <vector>

namespace zp::launcher {

// Whom an entry of an access list is for: the groups that every signed-in
// user belongs to, an account the list names in a form not decoded here, or
// anyone else.
enum class AccessTrustee { users, authenticatedUsers, everyone, interactive, undecoded, other };

// The rights that only read a folder and what is in it (Windows' access mask
// bits): read data, extended attributes and attributes, traverse, read the
// security descriptor, synchronise, generic read and execute.
inline constexpr std::uint32_t readOnlyRights = 0x00000001u | 0x00000008u | 0x00000020u | 0x00000080u |
                                                0x00020000u | 0x00100000u | 0x20000000u | 0x80000000u;

struct AccessEntry {
    bool allows = false; // deny entries only take rights away
    AccessTrustee trustee = AccessTrustee::other;
    std::uint32_t mask = 0;
};

struct FolderAccessList {
    bool present = true; // a folder without an access list grants everyone everything
    std::vector<AccessEntry> entries;
};

// True when the list grants the users' groups (or an account it names in an
// undecoded form) any right beyond reading: writing, adding files or
// folders, deleting, or changing the access list or the owner. Entries that
// only pass on to the folder's files count too: the log files inherit them.
bool grantsUsersMoreThanRead(const FolderAccessList &list);

} // namespace zp::launcher

#include "folder_access_list.h"

#include <algorithm>

namespace zp::launcher {

namespace {

// An entry whose account is not decoded may be for every user as well.
bool mayBeForEveryUser(AccessTrustee trustee)
{
    return trustee != AccessTrustee::other;
}

} // namespace

bool grantsUsersMoreThanRead(const FolderAccessList &list)
{
    if (!list.present) {
        return true;
    }
    return std::any_of(list.entries.begin(), list.entries.end(), [](const AccessEntry &entry) {
        return entry.allows && mayBeForEveryUser(entry.trustee) && (entry.mask & ~readOnlyRights) != 0;
    });
}

} // namespace zp::launcher

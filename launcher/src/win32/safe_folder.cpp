/*
 * Creates the launcher's folders with a restrictive access list and accepts a folder only after
 * inspecting what is really at the path. ensureSafeFolder() tries to create it, then checks its
 * attributes, owner and access list in the same way whether it is new or was there before. The
 * Windows access list is first translated into a plain FolderAccessList, which
 * grantsUsersMoreThanRead() judges. Whatever cannot be read or decoded is passed on as a possible
 * grant, and a failed step refuses the folder.
 */
#include "safe_folder.h"

#include "folder_access_list.h"
#include "unique_handle.h"

#include <aclapi.h>
#include <sddl.h>
#include <windows.h>

namespace zp::launcher::win32 {

namespace {

// "P" keeps the parent's inheritable entries out; "OICI" passes each entry on to the files and
// folders created inside.
constexpr const wchar_t *folderSecurity = L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FR;;;BU)";
constexpr DWORD pathBufferSize = 260;

void createWithFolderSecurity(const std::wstring &path)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(folderSecurity, SDDL_REVISION_1, &descriptor, nullptr)) {
        return;
    }
    UniqueLocalMemory owned(descriptor);
    SECURITY_ATTRIBUTES attributes{sizeof(attributes), descriptor, FALSE};
    // The result is not needed: ensureSafeFolder() looks at the path afterwards, and a folder that
    // could not be created fails there.
    CreateDirectoryW(path.c_str(), &attributes); // an existing folder keeps its own descriptor
}

bool ownedBySystemOrAdministrators(PSID owner)
{
    if (owner == nullptr) {
        return false;
    }
    if (IsWellKnownSid(owner, WinLocalSystemSid) || IsWellKnownSid(owner, WinBuiltinAdministratorsSid)) {
        return true;
    }
    // Wine reports the Unix user's SID as every file's owner, so the owner
    // says nothing there; Windows always gets the full check.
    return runningUnderWine();
}

AccessTrustee trusteeOf(PSID sid)
{
    if (IsWellKnownSid(sid, WinBuiltinUsersSid)) {
        return AccessTrustee::users;
    }
    if (IsWellKnownSid(sid, WinAuthenticatedUserSid)) {
        return AccessTrustee::authenticatedUsers;
    }
    if (IsWellKnownSid(sid, WinWorldSid)) {
        return AccessTrustee::everyone;
    }
    if (IsWellKnownSid(sid, WinInteractiveSid)) {
        return AccessTrustee::interactive;
    }
    return AccessTrustee::other;
}

AccessEntry accessEntryOf(const ACE_HEADER *header)
{
    // Every kind of entry keeps its mask right after the header; only the
    // plain and the conditional kinds keep the account right after the mask.
    const auto *entry = reinterpret_cast<const ACCESS_ALLOWED_ACE *>(header);
    switch (header->AceType) {
    case ACCESS_ALLOWED_ACE_TYPE:
    case ACCESS_ALLOWED_CALLBACK_ACE_TYPE:
        // SidStart is the first part of the SID stored in place, so its address is the SID. It
        // points into the access list, which must outlive this call.
        return {true, trusteeOf(const_cast<DWORD *>(&entry->SidStart)), entry->Mask};
    case ACCESS_ALLOWED_OBJECT_ACE_TYPE:
    case ACCESS_ALLOWED_CALLBACK_OBJECT_ACE_TYPE:
    case ACCESS_ALLOWED_COMPOUND_ACE_TYPE:
        // These kinds do not keep the SID right after the mask, so reading it there would give a
        // wrong account; only the mask is taken.
        return {true, AccessTrustee::undecoded, entry->Mask};
    default:
        // Deny entries, among others, land here and are marked as not granting.
        return {false, AccessTrustee::other, entry->Mask};
    }
}

FolderAccessList accessListOf(const ACL *list)
{
    FolderAccessList read;
    // In Windows a null list gives everyone full access, while an empty one gives nobody any. The
    // two must stay distinct.
    if (list == nullptr) {
        read.present = false;
        return read;
    }
    for (DWORD index = 0; index < list->AceCount; ++index) {
        void *header = nullptr;
        if (!GetAce(const_cast<ACL *>(list), index, &header)) {
            // An entry that cannot be read might grant anything.
            read.entries.push_back({true, AccessTrustee::undecoded, GENERIC_ALL});
            continue;
        }
        read.entries.push_back(accessEntryOf(static_cast<const ACE_HEADER *>(header)));
    }
    return read;
}

bool hasSafeOwnerAndAccessList(const std::wstring &path)
{
    PSID owner = nullptr;
    PACL accessList = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                              &owner, nullptr, &accessList, nullptr, &descriptor) != ERROR_SUCCESS) {
        return false;
    }
    UniqueLocalMemory owned(descriptor);
    // The owner and the list point into the descriptor, so both are judged before "owned" releases
    // it.
    return ownedBySystemOrAdministrators(owner) && !grantsUsersMoreThanRead(accessListOf(accessList));
}

} // namespace

bool runningUnderWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

bool ensureSafeFolder(const std::wstring &path)
{
    createWithFolderSecurity(path);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return false;
    }
    // The attributes are those of a junction or link itself, not of its target, so a redirected
    // folder is refused here.
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return false;
    }
    return hasSafeOwnerAndAccessList(path);
}

std::wstring safeLogFolder(const std::wstring &folderName)
{
    wchar_t buffer[pathBufferSize];
    const DWORD needed = ExpandEnvironmentStringsW(L"%ProgramData%\\Zephrin", buffer, pathBufferSize);
    // The returned size includes the terminator; a larger one than the buffer means the text did
    // not fit. An undefined variable stays unexpanded, so a leading "%" shows that ProgramData is
    // not set.
    if (needed == 0 || needed > pathBufferSize || buffer[0] == L'%') {
        return {};
    }
    const std::wstring product(buffer);
    // The parent comes first: CreateDirectoryW makes only the last level, and the rights on the
    // parent decide who may rename or replace the folder below.
    if (!ensureSafeFolder(product)) {
        return {};
    }
    const std::wstring folder = product + L"\\" + folderName;
    return ensureSafeFolder(folder) ? folder : std::wstring{};
}

} // namespace zp::launcher::win32

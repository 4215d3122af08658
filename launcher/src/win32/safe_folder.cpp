#include "safe_folder.h"

#include "unique_handle.h"

#include <aclapi.h>
#include <sddl.h>
#include <windows.h>

namespace zp::launcher::win32 {

namespace {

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
    CreateDirectoryW(path.c_str(), &attributes); // an existing folder keeps its own descriptor
}

bool ownedBySystemOrAdministrators(const std::wstring &path)
{
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                              nullptr, &descriptor) != ERROR_SUCCESS) {
        return false;
    }
    UniqueLocalMemory owned(descriptor);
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
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return false;
    }
    return ownedBySystemOrAdministrators(path);
}

std::wstring safeLogFolder(const std::wstring &folderName)
{
    wchar_t buffer[pathBufferSize];
    const DWORD needed = ExpandEnvironmentStringsW(L"%ProgramData%\\Zephrin", buffer, pathBufferSize);
    if (needed == 0 || needed > pathBufferSize || buffer[0] == L'%') {
        return {};
    }
    const std::wstring product(buffer);
    if (!ensureSafeFolder(product)) {
        return {};
    }
    const std::wstring folder = product + L"\\" + folderName;
    return ensureSafeFolder(folder) ? folder : std::wstring{};
}

} // namespace zp::launcher::win32

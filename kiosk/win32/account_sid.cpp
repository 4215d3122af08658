/*
 * Finds the account a process runs as, in the form of SID text, and turns such text back into a
 * readable name. For another process the token is asked first; if any step of that fails, the
 * terminal services' process list is searched for the same id. Both routes end in the same
 * conversion from binary SID to text. When both fail, the caller gets the code of the second, and
 * the token's error is dropped.
 */
#include "account_sid.h"

#include <windows.h>

#include <sddl.h>
#include <wtsapi32.h>

#include <vector>

namespace {

// Closes a handle when it goes.
class OwnedHandle {
public:
    explicit OwnedHandle(HANDLE handle)
        : m_handle(handle)
    {
    }
    ~OwnedHandle()
    {
        if (m_handle) {
            CloseHandle(m_handle);
        }
    }
    OwnedHandle(const OwnedHandle &) = delete;
    OwnedHandle &operator=(const OwnedHandle &) = delete;
    HANDLE get() const { return m_handle; }

private:
    HANDLE m_handle;
};

DWORD sidText(PSID sid, std::wstring &text)
{
    LPWSTR converted = nullptr;
    if (!ConvertSidToStringSidW(sid, &converted)) {
        return GetLastError();
    }
    text = converted;
    LocalFree(converted);
    return ERROR_SUCCESS;
}

DWORD tokenUserSid(HANDLE process, std::wstring &sid)
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token)) {
        return GetLastError();
    }
    const OwnedHandle ownedToken(token);
    DWORD size = 0;
    // Called without a buffer, this is expected to fail and serves to fill in size: the structure
    // is followed by a SID of variable length. Success is therefore judged by size, not by the
    // return value.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    if (size == 0) {
        return GetLastError();
    }
    std::vector<unsigned char> buffer(size);
    if (!GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
        return GetLastError();
    }
    // User.Sid points into buffer, so the text has to be made while buffer still exists.
    return sidText(reinterpret_cast<const TOKEN_USER *>(buffer.data())->User.Sid, sid);
}

DWORD listedProcessSid(DWORD pid, std::wstring &sid)
{
    WTS_PROCESS_INFOW *processes = nullptr;
    DWORD count = 0;
    if (!WTSEnumerateProcessesW(WTS_CURRENT_SERVER_HANDLE, 0, 1, &processes, &count)) {
        return GetLastError();
    }
    DWORD result = ERROR_NOT_FOUND;
    for (DWORD i = 0; i < count; ++i) {
        if (processes[i].ProcessId == pid) {
            // An entry without a SID gives ERROR_NONE_MAPPED, while a pid that is not in the list
            // leaves ERROR_NOT_FOUND. The conversion copies the SID's text, so the list can be
            // freed afterwards.
            result = processes[i].pUserSid ? sidText(processes[i].pUserSid, sid) : ERROR_NONE_MAPPED;
            break;
        }
    }
    WTSFreeMemory(processes);
    return result;
}

} // namespace

unsigned long readProcessAccountSid(unsigned long pid, std::wstring &sid)
{
    sid.clear();
    const OwnedHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    DWORD result = process.get() ? tokenUserSid(process.get(), sid) : GetLastError();
    if (result == ERROR_SUCCESS) {
        return result;
    }
    sid.clear();
    result = listedProcessSid(pid, sid);
    if (result != ERROR_SUCCESS) {
        sid.clear();
    }
    return result;
}

unsigned long readOwnAccountSid(std::wstring &sid)
{
    sid.clear();
    const DWORD result = tokenUserSid(GetCurrentProcess(), sid);
    if (result != ERROR_SUCCESS) {
        sid.clear();
    }
    return result;
}

std::wstring accountNameOfSid(const std::wstring &sid)
{
    PSID binary = nullptr;
    if (!ConvertStringSidToSidW(sid.c_str(), &binary)) {
        return {};
    }
    wchar_t name[256] = {};
    wchar_t domain[256] = {};
    DWORD nameLength = 256;
    DWORD domainLength = 256;
    SID_NAME_USE use{};
    const BOOL found = LookupAccountSidW(nullptr, binary, name, &nameLength, domain, &domainLength, &use);
    LocalFree(binary);
    if (!found) {
        return {};
    }
    // After success the lengths count characters without the terminator, so a domainLength of 0
    // means there is no domain and the name stands without a backslash.
    return domainLength > 0 ? std::wstring(domain) + L'\\' + name : std::wstring(name);
}

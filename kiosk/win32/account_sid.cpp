#include "account_sid.h"

#include "system_error.h"

#include <windows.h>

#include <sddl.h>

#include <vector>

namespace {

DWORD readTokenAccountSid(HANDLE process, std::wstring &sid)
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token)) {
        return lastSystemError();
    }
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size > 0 ? size : sizeof(TOKEN_USER));
    DWORD result = ERROR_SUCCESS;
    if (!GetTokenInformation(token, TokenUser, buffer.data(), static_cast<DWORD>(buffer.size()), &size)) {
        result = lastSystemError();
    } else {
        wchar_t *text = nullptr;
        if (ConvertSidToStringSidW(reinterpret_cast<const TOKEN_USER *>(buffer.data())->User.Sid, &text)) {
            sid = text;
            LocalFree(text);
        } else {
            result = lastSystemError();
        }
    }
    CloseHandle(token);
    return result;
}

} // namespace

unsigned long readOwnAccountSid(std::wstring &sid)
{
    sid.clear();
    return readTokenAccountSid(GetCurrentProcess(), sid);
}

unsigned long readProcessAccountSid(unsigned long processId, std::wstring &sid)
{
    sid.clear();
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (process == nullptr) {
        return lastSystemError();
    }
    const DWORD result = readTokenAccountSid(process, sid);
    CloseHandle(process);
    return result;
}

/*
 * Reads the name of the user the calling thread runs as, growing the buffer until the name fits.
 */
#include "user_name.h"

#include <windows.h>

#include <lmcons.h>

#include <cwchar>

unsigned long readUserName(std::wstring &name)
{
    name.clear();
    std::wstring buffer(UNLEN + 1, L'\0');
    for (;;) {
        // The call overwrites size, so it is set from the buffer on each pass.
        DWORD size = static_cast<DWORD>(buffer.size());
        if (GetUserNameW(buffer.data(), &size)) {
            // Cuts off the unused nulls.
            buffer.resize(std::wcslen(buffer.c_str()));
            name = std::move(buffer);
            return ERROR_SUCCESS;
        }
        const DWORD error = GetLastError();
        // size now holds the length the name needs.
        if (error != ERROR_INSUFFICIENT_BUFFER || size <= buffer.size()) {
            return error;
        }
        // The new size is larger than the old one, so the next pass makes progress.
        buffer.assign(size, L'\0');
    }
}

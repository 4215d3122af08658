/*
 * Gets the program's own path and the system folder from Windows.
 */
#include "test_paths.h"

#include <windows.h>

std::wstring ownProgramPath()
{
    std::wstring path(32768, L'\0');
    // The returned length excludes the terminator, so this trims the buffer to the path.
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path;
}

std::wstring systemFile(const std::wstring &name)
{
    wchar_t folder[MAX_PATH] = {};
    GetSystemDirectoryW(folder, MAX_PATH);
    return std::wstring(folder) + L"\\" + name;
}

#pragma once

#include <windows.h>

#include <string>

// Registers a program for the current user as the handler of one link
// scheme: HKEY_CURRENT_USER\<classesPath>\<scheme> is marked a link scheme
// ("URL Protocol") and opens with "<program>" "%1", so the link arrives as
// the program's one argument and never passes through a shell. Rewriting
// the same values is harmless. Returns the system's code.
LSTATUS registerLinkHandler(const std::wstring &classesPath, const std::wstring &scheme,
                            const std::wstring &description, const std::wstring &programPath);

// Where the user's own file and link associations live.
inline const wchar_t *userClassesPath()
{
    return L"Software\\Classes";
}

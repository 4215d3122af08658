#pragma once

#include <string>

// The user's display language as a locale name such as "de-DE": the language
// of menus and messages, never the regional format (dates, numbers). Each call
// returns the system's code (ERROR_SUCCESS on success); name is empty on
// failure.

// The first of the user's preferred display languages, else the default one.
unsigned long readUiLanguage(std::wstring &name);

// The first of GetUserPreferredUILanguages; ERROR_NO_DATA when the list is empty.
unsigned long readPreferredUiLanguage(std::wstring &name);

// GetUserDefaultUILanguage as a locale name.
unsigned long readDefaultUiLanguage(std::wstring &name);

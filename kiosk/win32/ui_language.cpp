/*
 * Gets the user's display language from the preferred list, falling back to the default language
 * when that gives nothing. Both readers empty the result first and fill it only on success, so a
 * failure leaves no old name behind.
 */
#include "ui_language.h"

#include "system_error.h"

#include <windows.h>

#include <cwchar>

unsigned long readUiLanguage(std::wstring &name)
{
    // Whatever the reason for the failure, its code is dropped and the caller sees that of the
    // fallback.
    if (readPreferredUiLanguage(name) == ERROR_SUCCESS) {
        return ERROR_SUCCESS;
    }
    return readDefaultUiLanguage(name);
}

unsigned long readPreferredUiLanguage(std::wstring &name)
{
    name.clear();
    // The list may change between asking for its size and reading it: retry.
    for (;;) {
        ULONG count = 0;
        ULONG size = 0;
        // With a null buffer the call only reports the size needed, counted in characters
        // including the nulls.
        if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size)) {
            return lastSystemError();
        }
        // A list of names, each ended by a null, ended by another null.
        std::wstring names(size, L'\0');
        if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &size)) {
            const DWORD error = lastSystemError();
            // The list grew between the two calls, so the size is asked again; other errors end
            // the loop.
            if (error == ERROR_INSUFFICIENT_BUFFER) {
                continue;
            }
            return error;
        }
        if (count == 0 || names.empty() || names[0] == L'\0') {
            return ERROR_NO_DATA;
        }
        // c_str() stops the copy at the first null: "de-DE", null, "en-US", null, null takes 13
        // characters and gives "de-DE".
        name = names.c_str();
        return ERROR_SUCCESS;
    }
}

unsigned long readDefaultUiLanguage(std::wstring &name)
{
    name.clear();
    wchar_t buffer[LOCALE_NAME_MAX_LENGTH] = {};
    // LCIDToLocaleName takes a locale identifier, so the language is combined with the default
    // sort order.
    const LCID locale = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
    if (LCIDToLocaleName(locale, buffer, LOCALE_NAME_MAX_LENGTH, 0) == 0) {
        return lastSystemError();
    }
    name = buffer;
    return ERROR_SUCCESS;
}

/*
 * Writes the registry entries that let Windows open a link scheme with a program: the scheme's key
 * with its two values, then the command key below it. Each step runs only if those before it
 * succeeded, and the first error is returned. Nothing is rolled back, so values written before an
 * error stay.
 */
#include "link_handler.h"

#include "registry_key.h"

namespace {

LSTATUS setString(const RegistryKey &key, const wchar_t *name, const std::wstring &value)
{
    // The size is in bytes and includes the terminator: "ab" takes (2 + 1) * 2 = 6.
    const auto size = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(key.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE *>(value.c_str()), size);
}

} // namespace

LSTATUS registerLinkHandler(const std::wstring &classesPath, const std::wstring &scheme,
                            const std::wstring &description, const std::wstring &programPath)
{
    const std::wstring schemePath = classesPath + L"\\" + scheme;
    RegistryKey schemeKey;
    LSTATUS status = schemeKey.create(HKEY_CURRENT_USER, schemePath, KEY_SET_VALUE);
    if (status == ERROR_SUCCESS) {
        status = setString(schemeKey, nullptr, L"URL:" + description);
    }
    if (status == ERROR_SUCCESS) {
        status = setString(schemeKey, L"URL Protocol", L"");
    }
    RegistryKey commandKey;
    if (status == ERROR_SUCCESS) {
        status = commandKey.create(HKEY_CURRENT_USER, schemePath + L"\\shell\\open\\command", KEY_SET_VALUE);
    }
    if (status == ERROR_SUCCESS) {
        // The inner quotes keep a program path that contains blanks in one piece.
        status = setString(commandKey, nullptr, L"\"" + programPath + L"\" \"%1\"");
    }
    return status;
}

#include "link_handler.h"

#include "registry_key.h"

namespace {

LSTATUS createKey(const std::wstring &path, RegistryKey &key)
{
    HKEY created = nullptr;
    const LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                           KEY_SET_VALUE, nullptr, &created, nullptr);
    if (status != ERROR_SUCCESS) {
        return status;
    }
    RegCloseKey(created);
    return key.open(HKEY_CURRENT_USER, path, KEY_SET_VALUE);
}

LSTATUS setString(const RegistryKey &key, const wchar_t *name, const std::wstring &value)
{
    const auto size = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(key.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE *>(value.c_str()), size);
}

} // namespace

LSTATUS registerLinkHandler(const std::wstring &classesPath, const std::wstring &scheme,
                            const std::wstring &description, const std::wstring &programPath)
{
    const std::wstring schemePath = classesPath + L"\\" + scheme;
    RegistryKey schemeKey;
    LSTATUS status = createKey(schemePath, schemeKey);
    if (status == ERROR_SUCCESS) {
        status = setString(schemeKey, nullptr, L"URL:" + description);
    }
    if (status == ERROR_SUCCESS) {
        status = setString(schemeKey, L"URL Protocol", L"");
    }
    RegistryKey commandKey;
    if (status == ERROR_SUCCESS) {
        status = createKey(schemePath + L"\\shell\\open\\command", commandKey);
    }
    if (status == ERROR_SUCCESS) {
        status = setString(commandKey, nullptr, L"\"" + programPath + L"\" \"%1\"");
    }
    return status;
}

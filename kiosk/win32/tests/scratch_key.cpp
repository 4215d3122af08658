/*
 * Gives a test a registry key of its own, writes values of chosen types and sizes into it, and
 * removes the whole tree afterwards. The value setters for the key itself go through setRaw, and a
 * failed create or write is thrown as std::runtime_error.
 */
#include "scratch_key.h"

#include <stdexcept>

namespace {

void check(LSTATUS status, const char *what)
{
    if (status != ERROR_SUCCESS) {
        throw std::runtime_error(std::string(what) + " failed with " + std::to_string(status));
    }
}

} // namespace

ScratchKey::ScratchKey(const std::wstring &name)
    : m_path(L"SOFTWARE\\ZephrinKioskTests\\" + name)
{
    // Clears what an interrupted run may have left, so the key starts empty. The result is not
    // checked because the key is normally absent.
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, m_path.c_str());
    check(RegCreateKeyExW(HKEY_LOCAL_MACHINE, m_path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &m_key, nullptr),
          "RegCreateKeyExW");
}

ScratchKey::~ScratchKey()
{
    RegCloseKey(m_key);
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, m_path.c_str());
}

void ScratchKey::setRaw(const std::wstring &name, DWORD type, const void *data, DWORD size)
{
    check(RegSetValueExW(m_key, name.c_str(), 0, type, static_cast<const BYTE *>(data), size), "RegSetValueExW");
}

void ScratchKey::setText(const std::wstring &name, DWORD type, const std::wstring &text, bool withTerminator)
{
    // The registry counts bytes, not characters: L"127" takes 8 bytes with its terminator and 6
    // without.
    const DWORD size = static_cast<DWORD>((text.size() + (withTerminator ? 1 : 0)) * sizeof(wchar_t));
    setRaw(name, type, text.c_str(), size);
}

void ScratchKey::setDword(const std::wstring &name, std::uint32_t value)
{
    setRaw(name, REG_DWORD, &value, sizeof value);
}

void ScratchKey::setQword(const std::wstring &name, std::uint64_t value)
{
    setRaw(name, REG_QWORD, &value, sizeof value);
}

void ScratchKey::setSubkeyText(const std::wstring &subkey, const std::wstring &name, const std::wstring &text)
{
    HKEY child = nullptr;
    check(RegCreateKeyExW(m_key, subkey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, nullptr),
          "RegCreateKeyExW");
    const LSTATUS status = RegSetValueExW(child, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE *>(text.c_str()),
                                          static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    // Closed before the status is checked, so that a throw does not leak the handle.
    RegCloseKey(child);
    check(status, "RegSetValueExW");
}

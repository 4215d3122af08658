#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

// A key of the test's own under HKEY_LOCAL_MACHINE\SOFTWARE\ZephrinKioskTests,
// created empty and deleted with its subkeys when the test ends.
class ScratchKey {
public:
    explicit ScratchKey(const std::wstring &name);
    ~ScratchKey();
    ScratchKey(const ScratchKey &) = delete;
    ScratchKey &operator=(const ScratchKey &) = delete;

    const std::wstring &path() const { return m_path; }

    void setRaw(const std::wstring &name, DWORD type, const void *data, DWORD size);
    void setText(const std::wstring &name, DWORD type, const std::wstring &text, bool withTerminator = true);
    void setDword(const std::wstring &name, std::uint32_t value);
    void setQword(const std::wstring &name, std::uint64_t value);
    void setSubkeyText(const std::wstring &subkey, const std::wstring &name, const std::wstring &text);

private:
    std::wstring m_path;
    HKEY m_key = nullptr;
};

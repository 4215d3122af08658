#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

class Event;

// An open registry key, closed when destroyed. Move-only. Every call returns
// the system's code (ERROR_SUCCESS on success).
class RegistryKey {
public:
    RegistryKey() = default;
    ~RegistryKey();
    RegistryKey(RegistryKey &&other) noexcept;
    RegistryKey &operator=(RegistryKey &&other) noexcept;
    RegistryKey(const RegistryKey &) = delete;
    RegistryKey &operator=(const RegistryKey &) = delete;

    LSTATUS open(HKEY root, const std::wstring &path, REGSAM access);
    // Opens the key, creating it and the keys above it when missing.
    LSTATUS create(HKEY root, const std::wstring &path, REGSAM access);
    void close();
    bool isOpen() const { return m_key != nullptr; }
    HKEY get() const { return m_key; }

    // A value's type and raw data. ERROR_FILE_NOT_FOUND when it does not exist.
    LSTATUS readRaw(const std::wstring &name, DWORD &type, std::string &data) const;

    // REG_SZ, REG_EXPAND_SZ (not expanded) or REG_LINK; another type gives no value.
    LSTATUS readString(const std::wstring &name, std::optional<std::wstring> &value) const;

    // REG_DWORD (unsigned) or REG_QWORD (as signed 64 bits); another type gives no value.
    LSTATUS readInteger(const std::wstring &name, std::optional<std::int64_t> &value) const;

    // Arms an asynchronous notification: the event is signalled at the next
    // change selected by the filter, in this key or (with subtree) below it.
    LSTATUS notifyChange(const Event &event, bool watchSubtree, DWORD filter) const;

private:
    HKEY m_key = nullptr;
};

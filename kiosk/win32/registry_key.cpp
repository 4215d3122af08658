/*
 * Owns one registry handle and reads typed values through it. readString and readInteger both
 * fetch raw bytes with readRaw, then check the type before they convert. A missing value is an
 * error code, while a value of the wrong type is a success without a value. The reads expect a
 * successful open or create first.
 */
#include "registry_key.h"

#include "event.h"

#include <cstring>
#include <utility>

RegistryKey::~RegistryKey()
{
    close();
}

// The source is left without a key, so its destructor closes nothing.
RegistryKey::RegistryKey(RegistryKey &&other) noexcept
    : m_key(std::exchange(other.m_key, nullptr))
{
}

RegistryKey &RegistryKey::operator=(RegistryKey &&other) noexcept
{
    // Without this check a self-move would close the key and lose it.
    if (this != &other) {
        close();
        m_key = std::exchange(other.m_key, nullptr);
    }
    return *this;
}

LSTATUS RegistryKey::open(HKEY root, const std::wstring &path, REGSAM access)
{
    // The earlier key goes first, so after a failed open the object holds no key at all.
    close();
    HKEY key = nullptr;
    const LSTATUS status = RegOpenKeyExW(root, path.c_str(), 0, access, &key);
    if (status == ERROR_SUCCESS) {
        m_key = key;
    }
    return status;
}

LSTATUS RegistryKey::create(HKEY root, const std::wstring &path, REGSAM access)
{
    close();
    HKEY key = nullptr;
    const LSTATUS status =
        RegCreateKeyExW(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key, nullptr);
    if (status == ERROR_SUCCESS) {
        m_key = key;
    }
    return status;
}

void RegistryKey::close()
{
    if (m_key) {
        RegCloseKey(m_key);
        m_key = nullptr;
    }
}

LSTATUS RegistryKey::readRaw(const std::wstring &name, DWORD &type, std::string &data) const
{
    // The value may grow between asking for its size and reading it: retry.
    for (;;) {
        DWORD size = 0;
        // Without a buffer the call reports only the type and the size in bytes.
        LSTATUS status = RegQueryValueExW(m_key, name.c_str(), nullptr, &type, nullptr, &size);
        if (status != ERROR_SUCCESS) {
            return status;
        }
        data.assign(size, '\0');
        status = RegQueryValueExW(m_key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE *>(data.data()), &size);
        if (status == ERROR_MORE_DATA) {
            continue;
        }
        if (status == ERROR_SUCCESS) {
            // The value may also have shrunk since the first call; keep only the bytes delivered.
            data.resize(size);
        }
        return status;
    }
}

LSTATUS RegistryKey::readString(const std::wstring &name, std::optional<std::wstring> &value) const
{
    value.reset();
    DWORD type = REG_NONE;
    std::string data;
    const LSTATUS status = readRaw(name, type, data);
    if (status != ERROR_SUCCESS) {
        return status;
    }
    if (type != REG_SZ && type != REG_EXPAND_SZ && type != REG_LINK) {
        return ERROR_SUCCESS;
    }
    // An odd trailing byte is dropped: 7 bytes give 3 characters.
    std::wstring text(data.size() / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), data.data(), text.size() * sizeof(wchar_t));
    // Stored strings usually, but not always, end with a terminator.
    while (!text.empty() && text.back() == L'\0') {
        text.pop_back();
    }
    value = std::move(text);
    return ERROR_SUCCESS;
}

LSTATUS RegistryKey::readInteger(const std::wstring &name, std::optional<std::int64_t> &value) const
{
    value.reset();
    DWORD type = REG_NONE;
    std::string data;
    const LSTATUS status = readRaw(name, type, data);
    if (status != ERROR_SUCCESS) {
        return status;
    }
    // The stored type does not guarantee the length, so both are checked; a mismatch gives no
    // value. Going through an unsigned number keeps 0xFFFFFFFF as 4294967295 instead of -1.
    if (type == REG_DWORD && data.size() == sizeof(std::uint32_t)) {
        std::uint32_t number = 0;
        std::memcpy(&number, data.data(), sizeof number);
        value = number;
    } else if (type == REG_QWORD && data.size() == sizeof(std::int64_t)) {
        std::int64_t number = 0;
        std::memcpy(&number, data.data(), sizeof number);
        value = number;
    }
    return ERROR_SUCCESS;
}

LSTATUS RegistryKey::notifyChange(const Event &event, bool watchSubtree, DWORD filter) const
{
    // The last argument makes the call return at once instead of blocking until a change. One call
    // covers one signal, so it must be repeated to keep watching.
    return RegNotifyChangeKeyValue(m_key, watchSubtree ? TRUE : FALSE, filter, event.get(), TRUE);
}

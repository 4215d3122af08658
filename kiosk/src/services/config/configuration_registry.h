#pragma once

// The registry as the configuration's registry source sees it: the client
// configuration key, opened for reading values or for watching changes.
// Free of Qt and of Windows headers, so that the Win32 implementation
// (kiosk/win32) and test fakes can share it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The key of the client configuration under HKEY_LOCAL_MACHINE. The 32-bit
// branch is addressed by the path itself, also from a 64-bit process.
inline constexpr wchar_t kZpcldConfigurationKeyPath[] = L"SOFTWARE\\WOW6432Node\\Zephrin\\WinClient";

// The outcome of one registry call: 0, or a system error code with its text.
struct RegistryStatus {
    long code = 0;
    std::wstring message;

    bool ok() const { return code == 0; }
};

// A value read from the key. With an ok status, an empty value means the value
// does not exist or has a type that cannot give the requested kind.
template <typename T>
struct RegistryRead {
    std::optional<T> value;
    RegistryStatus status;
};

// The configuration key, open for reading. Destroying it closes the key.
class ConfigurationRegistryKey {
public:
    virtual ~ConfigurationRegistryKey() = default;

    // A value of type REG_SZ, REG_EXPAND_SZ (not expanded) or REG_LINK.
    virtual RegistryRead<std::wstring> readString(const std::wstring &name) = 0;

    // A value of type REG_DWORD (unsigned) or REG_QWORD (its 64 bits as a signed number).
    virtual RegistryRead<std::int64_t> readInteger(const std::wstring &name) = 0;
};

// A watch of the configuration key: a key handle of its own and an
// auto-reset event that starts signalled. Destroying it closes both.
class ConfigurationRegistryWatch {
public:
    virtual ~ConfigurationRegistryWatch() = default;

    // Tests the event without waiting. A signalled event is reset by the test.
    virtual RegistryRead<bool> testChanged() = 0;

    // Asks for the event to be signalled at the next change of a value of the
    // key or of its subkeys.
    virtual RegistryStatus armChangeNotification() = 0;
};

template <typename T>
struct RegistryOpen {
    std::unique_ptr<T> handle;
    RegistryStatus status;
};

class ConfigurationRegistry {
public:
    virtual ~ConfigurationRegistry() = default;

    // The key's path, as written in messages.
    virtual std::wstring keyPath() const = 0;

    // Opens the key for reading (KEY_READ).
    virtual RegistryOpen<ConfigurationRegistryKey> openKey() = 0;

    // Opens the key afresh and creates the watch's event.
    virtual RegistryOpen<ConfigurationRegistryWatch> openWatch() = 0;
};

/*
 * Opens one key under HKEY_LOCAL_MACHINE, either for reading values or for watching it, and hands
 * system codes back as status values with a text. openKey and openWatch each open their own
 * RegistryKey and move it into the returned object, which then owns the handle. A failed open
 * gives a null object together with the status. A watcher tests its event, reads the configuration
 * and arms the notification through separate calls, so the caller decides their order.
 */
#include "win32_configuration_registry.h"

#include "event.h"
#include "registry_key.h"
#include "system_error_text.h"

namespace {

// Success maps to a default RegistryStatus; other codes keep their number and get their text here.
RegistryStatus statusOf(DWORD code)
{
    if (code == ERROR_SUCCESS) {
        return {};
    }
    return RegistryStatus{static_cast<long>(code), systemErrorText(code)};
}

// A missing value is not an error: the field takes its default.
template <typename T>
RegistryRead<T> readOf(LSTATUS code, std::optional<T> value)
{
    // ERROR_FILE_NOT_FOUND gives neither value nor error, so callers tell "absent" from "failed"
    // by the status alone.
    if (code == ERROR_FILE_NOT_FOUND) {
        return {};
    }
    return RegistryRead<T>{std::move(value), statusOf(static_cast<DWORD>(code))};
}

class Win32ConfigurationKey : public ConfigurationRegistryKey {
public:
    explicit Win32ConfigurationKey(RegistryKey key)
        : m_key(std::move(key))
    {
    }

    RegistryRead<std::wstring> readString(const std::wstring &name) override
    {
        std::optional<std::wstring> value;
        const LSTATUS code = m_key.readString(name, value);
        return readOf(code, std::move(value));
    }

    RegistryRead<std::int64_t> readInteger(const std::wstring &name) override
    {
        std::optional<std::int64_t> value;
        const LSTATUS code = m_key.readInteger(name, value);
        return readOf(code, value);
    }

private:
    RegistryKey m_key;
};

class Win32ConfigurationWatch : public ConfigurationRegistryWatch {
public:
    Win32ConfigurationWatch(RegistryKey key, Event event)
        : m_key(std::move(key))
        , m_event(std::move(event))
    {
    }

    RegistryRead<bool> testChanged() override
    {
        switch (m_event.test()) {
        case Event::Test::Signalled:
            return {true, {}};
        case Event::Test::NotSignalled:
            return {false, {}};
        case Event::Test::Failed:
            break;
        }
        // GetLastError has to be read before another system call can overwrite the code left by
        // the failed test.
        return {std::nullopt, statusOf(GetLastError())};
    }

    RegistryStatus armChangeNotification() override
    {
        // The flag limits the notification to value changes. Windows signals the event once per
        // registration, so this has to be called again after each change.
        return statusOf(static_cast<DWORD>(m_key.notifyChange(m_event, true, REG_NOTIFY_CHANGE_LAST_SET)));
    }

private:
    RegistryKey m_key;
    Event m_event;
};

} // namespace

Win32ConfigurationRegistry::Win32ConfigurationRegistry(std::wstring keyPath)
    : m_keyPath(std::move(keyPath))
{
}

RegistryOpen<ConfigurationRegistryKey> Win32ConfigurationRegistry::openKey()
{
    RegistryKey key;
    const LSTATUS code = key.open(HKEY_LOCAL_MACHINE, m_keyPath, KEY_READ);
    if (code != ERROR_SUCCESS) {
        return {nullptr, statusOf(static_cast<DWORD>(code))};
    }
    return {std::make_unique<Win32ConfigurationKey>(std::move(key)), {}};
}

RegistryOpen<ConfigurationRegistryWatch> Win32ConfigurationRegistry::openWatch()
{
    RegistryKey key;
    const LSTATUS code = key.open(HKEY_LOCAL_MACHINE, m_keyPath, KEY_READ);
    if (code != ERROR_SUCCESS) {
        return {nullptr, statusOf(static_cast<DWORD>(code))};
    }
    // Auto-reset and initially signalled: the first test reads the configuration at once.
    Event event;
    // Without auto-reset, one change would keep testChanged returning true on later calls.
    const DWORD eventCode = event.create(false, true);
    if (eventCode != ERROR_SUCCESS) {
        return {nullptr, statusOf(eventCode)};
    }
    return {std::make_unique<Win32ConfigurationWatch>(std::move(key), std::move(event)), {}};
}

/*
 * Stands in for the system registry, so that tests can change configuration values, raise errors
 * and signal changes without touching the real one. The test and the fake share one
 * FakeRegistryState: the test edits it, and the keys and watches handed out read it at each call,
 * so an edit also shows through a key that is already open. A change reaches a watch only if it
 * was armed before change() is called.
 */
#pragma once

#include "services/config/configuration_registry.h"

#include <map>
#include <memory>
#include <variant>
#include <vector>

// A registry key in memory, shared by the fake and the test that changes it.
struct FakeRegistryState {
    // A value of a string type, of an integer type, or of another type.
    struct OtherType {};
    using Value = std::variant<std::wstring, std::int64_t, OtherType>;

    bool keyExists = true;
    std::map<std::wstring, Value> values;
    // System errors to report: reading the named value, testing or arming a watch.
    std::map<std::wstring, long> readErrors;
    // 0 means no error; any other code is returned by each call until the test resets it.
    long testError = 0;
    long armError = 0;

    // Opened and closed counts that agree show that every handle was released. Failed openings are
    // not counted.
    int keysOpened = 0;
    int keysClosed = 0;
    int watchesOpened = 0;
    int watchesClosed = 0;

    // A new watch starts signalled, so its first testChanged() reports a change although none was
    // made.
    struct WatchState {
        bool signalled = true;
        bool armed = false;
    };
    std::vector<std::shared_ptr<WatchState>> watches;

    // A change of the key: signals the armed watches, once.
    void change()
    {
        // Signalling disarms the watch: after one arming, two changes in a row give a single
        // signal, and the next change is missed unless the watch is armed again.
        for (const auto &watch : watches) {
            if (watch->armed) {
                watch->armed = false;
                watch->signalled = true;
            }
        }
    }
};

class FakeConfigurationRegistry : public ConfigurationRegistry {
public:
    explicit FakeConfigurationRegistry(std::shared_ptr<FakeRegistryState> state)
        : m_state(std::move(state))
    {
    }

    std::wstring keyPath() const override { return kZpcldConfigurationKeyPath; }

    RegistryOpen<ConfigurationRegistryKey> openKey() override
    {
        if (!m_state->keyExists) {
            return {nullptr, notFound()};
        }
        ++m_state->keysOpened;
        return {std::make_unique<Key>(m_state), {}};
    }

    RegistryOpen<ConfigurationRegistryWatch> openWatch() override
    {
        if (!m_state->keyExists) {
            return {nullptr, notFound()};
        }
        ++m_state->watchesOpened;
        auto watch = std::make_shared<FakeRegistryState::WatchState>();
        // The list and the Watch share this state, which lets change() reach a watch owned by the
        // code under test.
        m_state->watches.push_back(watch);
        return {std::make_unique<Watch>(m_state, watch), {}};
    }

    static RegistryStatus notFound() { return {2, L"The system cannot find the file specified. (2)"}; }
    static RegistryStatus failure(long code) { return {code, L"System failure. (" + std::to_wstring(code) + L")"}; }

private:
    class Key : public ConfigurationRegistryKey {
    public:
        explicit Key(std::shared_ptr<FakeRegistryState> state)
            : m_state(std::move(state))
        {
        }
        ~Key() override { ++m_state->keysClosed; }

        RegistryRead<std::wstring> readString(const std::wstring &name) override
        {
            return read<std::wstring>(name);
        }
        RegistryRead<std::int64_t> readInteger(const std::wstring &name) override
        {
            return read<std::int64_t>(name);
        }

    private:
        template <typename T>
        RegistryRead<T> read(const std::wstring &name)
        {
            // A set error wins over a stored value.
            if (const auto error = m_state->readErrors.find(name); error != m_state->readErrors.end()) {
                return {std::nullopt, failure(error->second)};
            }
            const auto found = m_state->values.find(name);
            // A missing value and one of another type both give no value and no error:
            // readString() on a stored integer 5 comes back empty.
            if (found == m_state->values.end() || !std::holds_alternative<T>(found->second)) {
                return {};
            }
            return {std::get<T>(found->second), {}};
        }

        std::shared_ptr<FakeRegistryState> m_state;
    };

    class Watch : public ConfigurationRegistryWatch {
    public:
        Watch(std::shared_ptr<FakeRegistryState> state, std::shared_ptr<FakeRegistryState::WatchState> watch)
            : m_state(std::move(state))
            , m_watch(std::move(watch))
        {
        }
        ~Watch() override { ++m_state->watchesClosed; }

        RegistryRead<bool> testChanged() override
        {
            // Returns before the signal is taken, so a pending change survives the error.
            if (m_state->testError != 0) {
                return {std::nullopt, failure(m_state->testError)};
            }
            // Reading takes the signal: two calls after one change give true, then false.
            return {std::exchange(m_watch->signalled, false), {}};
        }

        RegistryStatus armChangeNotification() override
        {
            // A failed arming leaves the watch as it was.
            if (m_state->armError != 0) {
                return failure(m_state->armError);
            }
            m_watch->armed = true;
            return {};
        }

    private:
        std::shared_ptr<FakeRegistryState> m_state;
        std::shared_ptr<FakeRegistryState::WatchState> m_watch;
    };

    std::shared_ptr<FakeRegistryState> m_state;
};

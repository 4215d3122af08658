#pragma once

#include <QCoro/QCoroTask>

#include <QString>

#include <functional>
#include <memory>

// Ends a watch when destroyed.
class ConfigurationSubscription {
public:
    virtual ~ConfigurationSubscription() = default;
};

// A source of configuration records of type T.
template <typename T>
class AppConfigurationService {
public:
    using Listener = std::function<void(const T &)>;
    using ErrorListener = std::function<void(const QString &error)>;

    virtual ~AppConfigurationService() = default;

    // Yields the configuration; an unreadable source yields the default record.
    virtual QCoro::Task<T> getConfiguration() = 0;

    // Starts a watch of the listener's own: the configuration at once, then
    // one more after each change of the source. The watch ends when the
    // returned subscription is destroyed, or after onError was called.
    virtual std::unique_ptr<ConfigurationSubscription> onUpdate(Listener onValue, ErrorListener onError = {}) = 0;
};

#pragma once

#include "services/config/app_configuration_service.h"
#include "services/config/configuration_registry.h"
#include "services/config/zpcld_app_configuration.h"

#include <QObject>

#include <chrono>
#include <functional>

// One listener's watch of the configuration key: a key handle and an event of
// its own, tested without waiting once per interval. The event starts
// signalled, so the first configuration is delivered at once; later ones
// after each notified change. Destroying the watch ends it.
class RegistryConfigurationWatch : public QObject, public ConfigurationSubscription {
    Q_OBJECT

public:
    using Read = std::function<ZpcldAppConfiguration()>;
    using Listener = AppConfigurationService<ZpcldAppConfiguration>::Listener;
    using ErrorListener = AppConfigurationService<ZpcldAppConfiguration>::ErrorListener;

    // The registry must outlive the watch. Starts on the next turn of the event loop.
    RegistryConfigurationWatch(ConfigurationRegistry &registry, Read read, std::chrono::milliseconds interval,
                               Listener onValue, ErrorListener onError);

    bool isRunning() const { return m_watch != nullptr; }

private:
    void start();
    void poll();
    void stop(const QString &error);

    ConfigurationRegistry &m_registry;
    Read m_read;
    std::chrono::milliseconds m_interval;
    Listener m_onValue;
    ErrorListener m_onError;
    std::unique_ptr<ConfigurationRegistryWatch> m_watch;
};

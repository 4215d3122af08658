#pragma once

#include "services/config/app_configuration_service.h"
#include "services/config/zpcld_app_configuration.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>
#include <vector>

// One listener's watch of configuration files: the configuration at once,
// then one more after each change of a watched file (created, written,
// replaced or removed). The file system's notifications make it quick; a poll
// once per interval catches what they miss (a file replaced by a rename loses
// its notification). Destroying the watch ends it.
class ConfigurationFileWatch : public QObject, public ConfigurationSubscription {
    Q_OBJECT

public:
    using Read = std::function<ZpcldAppConfiguration()>;
    using Listener = AppConfigurationService<ZpcldAppConfiguration>::Listener;

    // Starts on the next turn of the event loop.
    ConfigurationFileWatch(QStringList paths, Read read, std::chrono::milliseconds pollInterval, Listener onValue);

    bool isRunning() const { return m_pollTimer.isActive(); }

private:
    struct FileState {
        bool exists = false;
        std::uintmax_t size = 0;
        std::int64_t modified = 0;
        friend bool operator==(const FileState &, const FileState &) = default;
    };

    void start();
    void check();
    bool deliver();
    std::vector<FileState> currentStates() const;
    void watchPaths();

    QStringList m_paths;
    Read m_read;
    Listener m_onValue;
    std::vector<FileState> m_states;
    QFileSystemWatcher m_watcher;
    QTimer m_pollTimer;
    QTimer m_settleTimer;
};

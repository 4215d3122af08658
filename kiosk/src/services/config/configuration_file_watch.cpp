/*
 * Delivers a configuration whenever the recorded existence, size or modification time of the files
 * differs from the last snapshot. start() takes the first snapshot and delivers once, then polling
 * begins; notifications and poll ticks both lead to check(). The running poll timer doubles as the
 * sign that the watch is active, and an exception from reading or from the listener stops it for
 * good.
 */
#include "services/config/configuration_file_watch.h"

#include "diagnostics/logging/logging.h"

#include <QFileInfo>
#include <QPointer>

#include <filesystem>

namespace {

// Writers often truncate and then write: let a burst of notifications settle.
constexpr std::chrono::milliseconds kSettleDelay(50);

} // namespace

ConfigurationFileWatch::ConfigurationFileWatch(QStringList paths, Read read, std::chrono::milliseconds pollInterval,
                                               Listener onValue)
    : m_paths(std::move(paths))
    , m_read(std::move(read))
    , m_onValue(std::move(onValue))
{
    m_pollTimer.setInterval(pollInterval);
    m_settleTimer.setSingleShot(true);
    // The settle delay never exceeds the poll interval: 20 ms for a poll of 20 ms, 50 ms for one
    // of a second.
    m_settleTimer.setInterval(std::min(pollInterval, kSettleDelay));
    connect(&m_pollTimer, &QTimer::timeout, this, &ConfigurationFileWatch::check);
    connect(&m_settleTimer, &QTimer::timeout, this, &ConfigurationFileWatch::check);
    // Each notification restarts the timer. With a delay of 50 ms, notifications at 0, 30 and 60
    // ms lead to one check at 110 ms.
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, &m_settleTimer, qOverload<>(&QTimer::start));
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_settleTimer, qOverload<>(&QTimer::start));
    QTimer::singleShot(0, this, &ConfigurationFileWatch::start);
}

void ConfigurationFileWatch::start()
{
    // The snapshot comes before the read, so a change made during the read differs from it and is
    // delivered later.
    m_states = currentStates();
    watchPaths();
    if (deliver()) {
        m_pollTimer.start();
    }
}

void ConfigurationFileWatch::check()
{
    // The file watcher stays connected after a stop and can still start the settle timer, so
    // checks must end here.
    if (!m_pollTimer.isActive()) {
        return;
    }
    watchPaths();
    std::vector<FileState> states = currentStates();
    if (states == m_states) {
        return;
    }
    m_states = std::move(states);
    deliver();
}

// Returns false when the watch was destroyed or stopped meanwhile.
bool ConfigurationFileWatch::deliver()
{
    // The listener may destroy this watch during the call; from then on no member may be touched,
    // not even to log the error.
    const QPointer<ConfigurationFileWatch> alive(this);
    try {
        m_onValue(m_read());
    } catch (const std::exception &error) {
        if (!alive) {
            return false;
        }
        const LogError logged = LogError::fromException(error);
        logger().v(QStringLiteral("Exception while watching configuration file \"%1\": %2: %3, stopping watch")
                       .arg(m_paths.join(QStringLiteral("\", \"")), logged.typeName, logged.text));
        m_pollTimer.stop();
        m_settleTimer.stop();
        return false;
    }
    return alive;
}

std::vector<ConfigurationFileWatch::FileState> ConfigurationFileWatch::currentStates() const
{
    std::vector<FileState> states;
    for (const QString &path : m_paths) {
        FileState state;
        // With an error code these calls do not throw: a path that cannot be examined counts as a
        // missing file.
        std::error_code error;
        const std::filesystem::path file(path.toStdString());
        if (std::filesystem::is_regular_file(file, error)) {
            state.exists = true;
            state.size = std::filesystem::file_size(file, error);
            state.modified = std::filesystem::last_write_time(file, error).time_since_epoch().count();
        }
        states.push_back(state);
    }
    return states;
}

// Files and their folders, again after each change: a file created, or
// replaced by a rename, is not watched until added.
void ConfigurationFileWatch::watchPaths()
{
    QStringList wanted;
    for (const QString &path : m_paths) {
        const QFileInfo file(path);
        if (file.exists()) {
            wanted << file.absoluteFilePath();
        }
        // Watching the folder reveals the creation of a file that does not exist yet.
        if (QFileInfo(file.absolutePath()).isDir()) {
            wanted << file.absolutePath();
        }
    }
    const QStringList watched = m_watcher.files() + m_watcher.directories();
    QStringList missing;
    for (const QString &path : wanted) {
        // Two files in one folder both ask for it, so duplicates are dropped as well.
        if (!watched.contains(path) && !missing.contains(path)) {
            missing << path;
        }
    }
    if (!missing.isEmpty()) {
        m_watcher.addPaths(missing);
    }
}

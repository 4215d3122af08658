/*
 * Delivers the configuration to one listener from the event loop, first at the start and then
 * after registry changes. The constructor schedules start(), which opens the watch handle and runs
 * poll(); each poll schedules the next, until an error or the destruction of the object ends the
 * chain. A failed open is told to the error listener, while a failure during polling is only
 * logged.
 */
#include "services/config/registry_configuration_watch.h"

#include "diagnostics/logging/logging.h"
#include "services/config/windows_exception.h"

#include <QPointer>
#include <QTimer>

RegistryConfigurationWatch::RegistryConfigurationWatch(ConfigurationRegistry &registry, Read read,
                                                       std::chrono::milliseconds interval, Listener onValue,
                                                       ErrorListener onError)
    : m_registry(registry)
    , m_read(std::move(read))
    , m_interval(interval)
    , m_onValue(std::move(onValue))
    , m_onError(std::move(onError))
{
    // Deferred so that no listener runs inside the constructor. With this as the context object,
    // the call is dropped if the watch is destroyed first.
    QTimer::singleShot(0, this, &RegistryConfigurationWatch::start);
}

void RegistryConfigurationWatch::start()
{
    RegistryOpen<ConfigurationRegistryWatch> opened = m_registry.openWatch();
    if (!opened.status.ok()) {
        if (m_onError) {
            m_onError(QStringLiteral("Failed to open registry key \"%1\": %2")
                          .arg(QString::fromStdWString(m_registry.keyPath()),
                               QString::fromStdWString(opened.status.message)));
        }
        return;
    }
    m_watch = std::move(opened.handle);
    poll();
}

void RegistryConfigurationWatch::poll()
{
    try {
        const RegistryRead<bool> test = m_watch->testChanged();
        if (!test.status.ok()) {
            throw WindowsException(test.status.code, QString::fromStdWString(test.status.message));
        }
        if (test.value.value_or(false)) {
            // Armed before reading, so that a change made while reading is
            // notified too rather than lost.
            const RegistryStatus armed = m_watch->armChangeNotification();
            if (!armed.ok()) {
                throw WindowsException(armed.code, QString::fromStdWString(armed.message));
            }
            const ZpcldAppConfiguration configuration = m_read();
            // The listener may destroy this watch. The pointer then turns null, and returning
            // keeps the timer call below from touching a dead object.
            const QPointer<RegistryConfigurationWatch> alive(this);
            m_onValue(configuration);
            if (!alive) {
                return;
            }
        }
    } catch (const std::exception &error) {
        const LogError logged = LogError::fromException(error);
        stop(logged.typeName + QStringLiteral(": ") + logged.text);
        return;
    }
    // Set only after the work is done, so polls never overlap.
    QTimer::singleShot(m_interval, this, &RegistryConfigurationWatch::poll);
}

void RegistryConfigurationWatch::stop(const QString &error)
{
    logger().v(QStringLiteral("Exception while watching registry key \"%1\": %2, stopping watch")
                   .arg(QString::fromStdWString(m_registry.keyPath()), error));
    // From here isRunning() is false. No timer is pending, because poll() returns without setting
    // one.
    m_watch.reset();
}

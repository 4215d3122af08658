/*
 * Joins a registry watch to the Qt event loop: the watch signals a Windows event, the notifier
 * turns it into a call of onSignalled, and that re-arms the watch and runs the callback. Errors
 * and warnings of the watch go to the log.
 */
#include "services/windows/tray_theme_registry_watch.h"

#include "diagnostics/logging/logging.h"
#include "tray_theme_watch.h"

#include <QWinEventNotifier>

TrayThemeRegistryWatch::TrayThemeRegistryWatch(const QString &keyPath, std::function<void()> changed,
                                               QObject *parent)
    : QObject(parent)
    , m_changed(std::move(changed))
{
    m_watch = std::make_unique<TrayThemeWatch>(
        HKEY_CURRENT_USER, keyPath.toStdWString(),
        [](const std::wstring &message) { logger().e(QString::fromStdWString(message)); },
        [](const std::wstring &message) { logger().w(QString::fromStdWString(message)); });
    // Without a working watch there is no notifier, so onSignalled never runs and m_notifier stays
    // null.
    if (m_watch->isWatching()) {
        m_notifier = std::make_unique<QWinEventNotifier>(m_watch->event().get());
        connect(m_notifier.get(), &QWinEventNotifier::activated, this, &TrayThemeRegistryWatch::onSignalled);
    }
}

TrayThemeRegistryWatch::~TrayThemeRegistryWatch() = default;

bool TrayThemeRegistryWatch::isWatching() const
{
    return m_watch->isWatching();
}

void TrayThemeRegistryWatch::onSignalled()
{
    // The notifier has consumed the auto-reset event: re-arm and report.
    if (m_watch->rearm() && m_changed) {
        m_changed();
    }
    // Once the watch has ended, the notifier has no further change to wait for.
    if (!m_watch->isWatching()) {
        m_notifier->setEnabled(false);
    }
}

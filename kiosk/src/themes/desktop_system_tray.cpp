/*
 * Keeps one notification-area icon in step with the UI settings, the wanted visibility and the
 * desktop theme. The setters for these store their value and call updateTrayIcon, which compares
 * the wanted state with the one last sent and makes at most one change to the backend. Nothing is
 * installed before the first UI settings arrive or after dispose. Clicks on the icon go the other
 * way, to the window manager or the context menu.
 */
#include "themes/desktop_system_tray.h"

#include "themes/desktop_window_manager.h"
#include "themes/tray_icon_backend.h"

#include <QTimer>

QString chooseTrayIconPath(const UiSettingsModel &settings, TrayPlatform platform, bool taskbarDark)
{
    if (platform == TrayPlatform::linux) {
        return taskbarDark ? settings.trayIconLinuxDark : settings.trayIconLinuxLight;
    }
    return taskbarDark ? settings.trayIconWindowsDark : settings.trayIconWindowsLight;
}

DesktopSystemTray::DesktopSystemTray(TrayIconBackend &backend, TrayTheme theme, QObject *parent)
    : QObject(parent)
    , m_backend(backend)
    , m_platform(theme.platform)
    , m_taskbarDark(std::move(theme.taskbarDark))
{
    if (theme.startWatches) {
        m_themeWatches = theme.startWatches([this] { themeChanged(); });
    }
    connect(&m_backend, &TrayIconBackend::leftButtonPressed, this, [this] {
        // The window manager is set later through setWindowManager and is held weakly, so a click
        // before that, or after its destruction, does nothing.
        if (m_windowManager) {
            m_windowManager->show();
            m_windowManager->focus();
        }
    });
    connect(&m_backend, &TrayIconBackend::rightButtonPressed, this, [this] { m_backend.popUpContextMenu(); });
}

DesktopSystemTray::~DesktopSystemTray()
{
    dispose();
}

void DesktopSystemTray::setWindowManager(DesktopWindowManager *windowManager)
{
    m_windowManager = windowManager;
}

void DesktopSystemTray::setUiSettings(const UiSettingsModel &settings, const QString &showLabel)
{
    // Before the first call m_uiSettings is empty, which compares unequal to any settings, so the
    // first call goes through even with default values.
    if (m_uiSettings == settings) {
        return;
    }
    m_uiSettings = settings;
    m_showLabel = showLabel;
    updateTrayIcon();
}

void DesktopSystemTray::setVisible(bool visible)
{
    if (visible == m_visible) {
        return;
    }
    m_visible = visible;
    updateTrayIcon();
}

void DesktopSystemTray::didChangePlatformBrightness(Brightness brightness)
{
    m_brightness = brightness;
    updateTrayIcon();
}

void DesktopSystemTray::dispose()
{
    // The destructor calls this too, so a second run after an explicit dispose must not touch the
    // backend again.
    if (m_disposed) {
        return;
    }
    m_disposed = true;
    disconnect(&m_backend, nullptr, this, nullptr);
    m_themeWatches.clear();
    if (m_shown) {
        m_backend.remove();
        m_shown = false;
    }
}

void DesktopSystemTray::updateTrayIcon()
{
    if (!m_uiSettings || m_disposed) {
        return;
    }
    // Without a taskbar query from the theme, the brightness last reported by the platform
    // decides.
    const bool taskbarDark = m_taskbarDark ? m_taskbarDark(m_brightness) : m_brightness == Brightness::dark;
    const QString path = chooseTrayIconPath(*m_uiSettings, m_platform, taskbarDark);

    if (!m_shown && m_visible) {
        m_shown = true;
        m_iconPath = path;
        m_backend.install(path, m_uiSettings->kioskAppName);
    } else if (m_shown && !m_visible) {
        m_shown = false;
        m_iconPath.reset();
        // Removal waits for the event loop. If the icon is wanted again before the timer fires,
        // m_shown is true by then and the newly installed icon stays.
        QTimer::singleShot(0, this, [this] {
            if (!m_shown) {
                m_backend.remove();
            }
        });
    } else if (m_shown && m_visible && m_iconPath != path) {
        // Reached only when the path differs, so the repeated updates from themeChanged leave an
        // unchanged image alone.
        m_iconPath = path;
        m_backend.setImage(path);
    }
}

void DesktopSystemTray::themeChanged()
{
    updateTrayIcon();
    QTimer::singleShot(std::chrono::seconds(1), this, &DesktopSystemTray::updateTrayIcon);
}

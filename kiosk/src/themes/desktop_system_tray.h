#pragma once

#include "models/ui_settings_model.h"
#include "services/tray_theme.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class DesktopWindowManager;
class TrayIconBackend;

// The tray image for the settings: on Windows by whether the taskbar is
// dark, on Linux by the platform's brightness.
QString chooseTrayIconPath(const UiSettingsModel &settings, TrayPlatform platform, bool taskbarDark);

// The notification-area icon that follows the desktop theme.
class DesktopSystemTray : public QObject {
    Q_OBJECT

public:
    // Starts the theme's watches: every change updates the icon at once and
    // once more a second later, when the taskbar has taken the new theme.
    DesktopSystemTray(TrayIconBackend &backend, TrayTheme theme, QObject *parent = nullptr);
    ~DesktopSystemTray() override;

    void setWindowManager(DesktopWindowManager *windowManager);

    void setUiSettings(const UiSettingsModel &settings, const QString &showLabel);
    void setVisible(bool visible);
    void didChangePlatformBrightness(Brightness brightness);
    // Stops listening to tray events and ends the theme watches.
    void dispose();

    // Re-reads the theme and updates the icon (theme watches call this).
    void updateTrayIcon();

    bool visible() const { return m_visible; }
    bool shown() const { return m_shown; }
    const std::optional<QString> &iconPath() const { return m_iconPath; }
    const std::optional<QString> &showLabel() const { return m_showLabel; }
    Brightness brightness() const { return m_brightness; }

private:
    void themeChanged();

    TrayIconBackend &m_backend;
    TrayPlatform m_platform;
    std::function<bool(Brightness)> m_taskbarDark;
    TrayTheme::Watches m_themeWatches;
    QPointer<DesktopWindowManager> m_windowManager;
    bool m_visible = true;
    bool m_shown = false;
    std::optional<QString> m_iconPath;
    std::optional<UiSettingsModel> m_uiSettings;
    std::optional<QString> m_showLabel;
    Brightness m_brightness = Brightness::dark;
    bool m_disposed = false;
};

#pragma once

#include "models/ui_settings_model.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class DesktopWindowManager;
class TrayIconBackend;

enum class Brightness { light, dark };
enum class TrayPlatform { windows, linux };

// The tray image for the settings: on Windows by whether the taskbar is
// dark, on Linux by the platform's brightness.
QString chooseTrayIconPath(const UiSettingsModel &settings, TrayPlatform platform, bool taskbarDark);

// The notification-area icon that follows the desktop theme.
class DesktopSystemTray : public QObject {
    Q_OBJECT

public:
    // Answers whether the taskbar is dark; on Linux this is the platform
    // brightness, on Windows the registry probes.
    using TaskbarDarkProbe = std::function<bool(Brightness platformBrightness)>;

    DesktopSystemTray(TrayIconBackend &backend, TrayPlatform platform, TaskbarDarkProbe probe,
                      QObject *parent = nullptr);
    ~DesktopSystemTray() override;

    void setWindowManager(DesktopWindowManager *windowManager);

    void setUiSettings(const UiSettingsModel &settings, const QString &showLabel);
    void setVisible(bool visible);
    void didChangePlatformBrightness(Brightness brightness);
    void dispose();

    // Re-reads the theme and updates the icon (theme watches call this).
    void updateTrayIcon();

    bool visible() const { return m_visible; }
    bool shown() const { return m_shown; }
    const std::optional<QString> &iconPath() const { return m_iconPath; }
    const std::optional<QString> &showLabel() const { return m_showLabel; }
    Brightness brightness() const { return m_brightness; }

private:
    TrayIconBackend &m_backend;
    TrayPlatform m_platform;
    TaskbarDarkProbe m_probe;
    QPointer<DesktopWindowManager> m_windowManager;
    bool m_visible = true;
    bool m_shown = false;
    std::optional<QString> m_iconPath;
    std::optional<UiSettingsModel> m_uiSettings;
    std::optional<QString> m_showLabel;
    Brightness m_brightness = Brightness::dark;
    bool m_disposed = false;
};

#pragma once

#include "models/ui_settings_model.h"
#include "services/tray_theme.h"
#include "themes/window_options.h"

#include <QObject>

#include <memory>

class DesktopHomeScreenState;
class DesktopSystemTray;
class DesktopWindowManager;
class KioskAppState;
class Navigator;
class QQmlApplicationEngine;
class QQuickWindow;
class Translate;
class TrayIconBackend;

// The application shell: the main window with its caption bar, theme,
// navigator and tray, and the home screen inside it.
class KioskApp : public QObject {
    Q_OBJECT

public:
    struct Options {
        UiSettingsModel uiSettings;
        std::shared_ptr<Translate> translate;
        // Null: the system tray through QSystemTrayIcon.
        TrayIconBackend *trayBackend = nullptr;
        TrayTheme trayTheme;
    };

    explicit KioskApp(Options options, QObject *parent = nullptr);
    ~KioskApp() override;

    // Loads the window (not shown) and applies the window options.
    bool load(const WindowOptions &windowOptions);

    // Speaks another supported language from now on: the translations of the
    // pages and the texts the application computes follow at once.
    void setLanguage(const QString &languageCode);

    QQuickWindow *window() const { return m_window; }
    KioskAppState &state() const { return *m_state; }
    DesktopHomeScreenState &homeState() const { return *m_homeState; }
    DesktopWindowManager &windowManager() const { return *m_windowManager; }
    DesktopSystemTray &tray() const { return *m_tray; }
    Navigator &navigator() const { return *m_navigator; }
    QQmlApplicationEngine &engine() const { return *m_engine; }

signals:
    // The window was closed without close prevention.
    void closed();

private:
    Options m_options;
    std::unique_ptr<TrayIconBackend> m_ownTrayBackend;
    std::unique_ptr<Navigator> m_navigator;
    std::unique_ptr<DesktopWindowManager> m_windowManager;
    std::unique_ptr<DesktopSystemTray> m_tray;
    std::unique_ptr<KioskAppState> m_state;
    std::unique_ptr<DesktopHomeScreenState> m_homeState;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
};

// Registers the kiosk's fonts, with "IBMPlexSans" as the family name the
// theme uses.
void loadKioskFonts();

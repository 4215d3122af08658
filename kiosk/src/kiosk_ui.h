#pragma once

#include "models/kiosk_preferences.h"
#include "models/ui_settings_model.h"
#include "services/config/app_configuration_service.h"
#include "services/config/zpcld_app_configuration.h"
#include "services/service_registry.h"
#include "services/tray_theme.h"
#include "zpcld/link/server_api.h"

#include <QCoro/QCoroTask>

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class AppUsageService;
class DisplayPreferences;
class SystemColourScheme;
class DesktopHomeSession;
class LazyRunningApplicationsChannel;
class RunningApplicationsService;
class KioskApp;
class KioskPlatformService;
class LocalNotificationsService;
class NativeChannel;
class OpenUrlService;
class RunningApplicationsChannel;
class ScreenServices;
class TrayIconBackend;

// What the user-interface start is given by the program's start-up.
struct KioskUiDependencies {
    AppConfigurationService<ZpcldAppConfiguration> &configuration;
    ServerApi &serverApi;
    OpenUrlService &urlOpener;
    KioskPlatformService &platform;
    NativeChannel &nativeChannel;
    std::function<std::unique_ptr<LocalNotificationsService>()> createLocalNotifications;
    std::function<std::unique_ptr<RunningApplicationsChannel>()> createRunningApplications;
    // Null: the system tray.
    TrayIconBackend *trayBackend = nullptr;
    // The system locale text; none: QLocale::system().
    std::optional<QString> systemLocale;
    // How the tray follows the taskbar's theme.
    TrayTheme trayTheme = {};
    // The colour scheme and language given on the command line.
    KioskPreferences commandLinePreferences = {};
    // The user's settings file, followed while running; empty: none.
    QString userSettingsFile = {};
    // The system's light or dark choice; where it has none (or unset) the
    // palette's.
    std::function<std::unique_ptr<SystemColourScheme>()> createColourScheme = {};
};

// The second half of the kiosk's start-up: the window prepared from the UI
// settings, the host's "showMainWindow", the remaining services, the
// service registry and the application shell with its home screen.
class KioskUi : public QObject {
    Q_OBJECT

public:
    explicit KioskUi(KioskUiDependencies dependencies, QObject *parent = nullptr);
    ~KioskUi() override;

    // Runs the start; false when the window could not be created.
    QCoro::Task<bool> start();

    ServiceRegistry &registry() { return m_registry; }
    KioskApp *app() const { return m_app.get(); }
    ScreenServices *screenServices() const { return m_screenServices.get(); }

    // The user-data-collection predicate: false before the first controller
    // state, then its "allowUserDataCollection", true when that is absent.
    static bool userDataCollectionAllowed(const ServerApi &serverApi);

signals:
    // The main window was closed without close prevention.
    void closed();

private:
    // One INFO line when the window's first frame is on screen.
    void logFirstFrame();
    void startHomeScreen();
    // The colour scheme and language from the system, the settings and the
    // command line.
    void createDisplayPreferences(const UiSettingsModel &settings);
    // The colour scheme and language follow the preferences from now on,
    // "setLanguage" of a later start included.
    void followDisplayPreferences();
    // The pages' services, once the home screen has started.
    void connectScreenServices();

    KioskUiDependencies m_dependencies;
    std::unique_ptr<SystemColourScheme> m_colourScheme;
    std::unique_ptr<SystemColourScheme> m_paletteColourScheme;
    std::unique_ptr<DisplayPreferences> m_displayPreferences;
    ServiceRegistry m_registry;
    // The home screen's session features outlive the shell that calls them.
    std::unique_ptr<LazyRunningApplicationsChannel> m_runningApplicationsChannel;
    std::unique_ptr<RunningApplicationsService> m_runningApplications;
    std::unique_ptr<DesktopHomeSession> m_homeSession;
    // Before the application: the pages' context property outlives the engine.
    std::unique_ptr<ScreenServices> m_screenServices;
    std::unique_ptr<KioskApp> m_app;
    std::unique_ptr<LocalNotificationsService> m_localNotifications;
    std::unique_ptr<AppUsageService> m_appUsage;
};

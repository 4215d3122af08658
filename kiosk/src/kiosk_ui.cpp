/*
 * Starts the user interface and wires it to the services it is given. start() reads the UI
 * settings, derives the display preferences, loads the application shell, registers the services
 * and then starts the home screen before showing the window. The order matters, as each stage
 * hands pointers or references to objects made by an earlier one. Later changes arrive through the
 * native channel's methods and the signals of the display preferences. Most connections between
 * the parts are small lambdas that look up the current state when they are called.
 */
#include "kiosk_ui.h"

#include "diagnostics/logging/logging.h"
#include "kiosk_app.h"
#include "models/vpp_invites_model.h"
#include "navigation/dialog_handle.h"
#include "screens/check_connection.h"
#include "screens/desktop_home/catalogue/fileset_status_reporter.h"
#include "screens/desktop_home/catalogue/problem_messages.h"
#include "screens/desktop_home/desktop_home_screen_state.h"
#include "screens/desktop_home/desktop_home_session.h"
#include "screens/desktop_home/invitations/vpp_invites.h"
#include "screens/screen_services.h"
#include "services/app_usage_service.h"
#include "services/application_package_info_service.h"
#include "services/config/zpcld_configuration_service_ini.h"
#include "services/desktop_running_applications_service.h"
#include "services/ignored_applications_file.h"
#include "services/lazy_running_applications_channel.h"
#include "services/local_notifications_service.h"
#include "services/native_channel.h"
#include "services/platform/kiosk_platform_service.h"
#include "services/platform/open_url_service.h"
#include "services/platform/user_folders.h"
#include "services/running_applications_channel.h"
#include "themes/desktop_system_tray.h"
#include "themes/desktop_window_manager.h"
#include "themes/display_preferences.h"
#include "themes/kiosk_app_state.h"
#include "themes/palette_colour_scheme.h"
#include "translate.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QScreen>

#include <stdexcept>

KioskUi::KioskUi(KioskUiDependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_dependencies(std::move(dependencies))
{
}

KioskUi::~KioskUi() = default;

// Without a controller state nothing is known and the answer is no. Once there is a state, a
// missing flag counts as consent: only an explicit false forbids the collection.
bool KioskUi::userDataCollectionAllowed(const ServerApi &serverApi)
{
    const std::optional<ControllerState> &state = serverApi.controllerState();
    if (!state) {
        return false;
    }
    return state->allowUserDataCollection.value_or(true);
}

// Gives true once the window is shown, and false when this object is gone after the wait or the
// window could not be loaded. It is meant to run once, since it creates the members that
// everything else points to.
QCoro::Task<bool> KioskUi::start()
{
    // The object may be destroyed while the coroutine waits for the settings. The guard then reads
    // null, and the coroutine ends without touching a member.
    QPointer<KioskUi> self(this);

    // 1. The window options from the UI settings (read once per run).
    const UiSettingsModel settings = co_await m_dependencies.serverApi.getUiSettings();
    if (!self) {
        co_return false;
    }
    // Has to come before the shell is built: its language selects the translation and its dark
    // value the theme.
    createDisplayPreferences(settings);

    KioskApp::Options options;
    options.uiSettings = settings;
    options.translate = lookupTranslate(m_displayPreferences->language());
    options.trayBackend = m_dependencies.trayBackend;
    options.trayTheme = m_dependencies.trayTheme;
    m_app = std::make_unique<KioskApp>(options);
    connect(m_app.get(), &KioskApp::closed, this, &KioskUi::closed);
    // Set before load(), so the pages are created in the right colours and do not change after
    // they appear.
    m_app->state().theme()->setDark(m_displayPreferences->dark());
    // A failure ends the start here: no channel method is set, nothing is registered and the
    // window stays hidden.
    if (!m_app->load(getDefaultWindowOptions(settings, getDeviceSize(QGuiApplication::primaryScreen())))) {
        co_return false;
    }
    followDisplayPreferences();

    // 2. The host's "showMainWindow" and "openDeepLink" ("setLanguage" comes
    // with the preferences; later starts hand theirs over the single-instance
    // channel).
    m_dependencies.nativeChannel.setMethod(QStringLiteral("showMainWindow"), [this](const QVariant &) {
        m_app->windowManager().show();
        m_app->windowManager().focus();
    });
    // The window is brought up first, so the page or message the link leads to appears in a
    // visible window.
    m_dependencies.nativeChannel.setMethod(QStringLiteral("openDeepLink"), [this](const QVariant &link) {
        m_app->windowManager().show();
        m_app->windowManager().focus();
        m_app->homeState().openLink(link.toString());
    });

    // 3. Toasts (adds "emitNotificationOpened" to the same channel) and
    // application usage.
    m_localNotifications = m_dependencies.createLocalNotifications();
    // The usage service is given a question and not an answer: the permission is worked out from
    // the controller state at the time of each call, so a state that arrives after the start is
    // taken into account.
    ServerApi &serverApi = m_dependencies.serverApi;
    m_appUsage = std::make_unique<MacosAppUsageService>([&serverApi] { return userDataCollectionAllowed(serverApi); });

    // 4. The registry, in this order.
    m_registry.registerInstance(m_dependencies.configuration, QStringLiteral("AppConfigurationService"));
    m_registry.registerInstance(serverApi, QStringLiteral("ServerApi"));
    m_registry.registerInstance(m_dependencies.urlOpener, QStringLiteral("OpenUrlService"));
    m_registry.registerLazy<PackageInfoService>([] { return std::make_unique<ApplicationPackageInfoService>(); },
                                                QStringLiteral("PackageInfoService"));
    m_registry.registerLazy<VppInvites>([] { return std::make_unique<VppInvites>(); },
                                             QStringLiteral("VppInvites"));
    m_registry.registerInstance(m_dependencies.platform, QStringLiteral("KioskPlatformService"));
    // The notifications may be null. Then they are not registered, and startHomeScreen() creates
    // no home session either.
    if (m_localNotifications) {
        m_registry.registerInstance(*m_localNotifications, QStringLiteral("LocalNotificationsService"));
    }
    // An empty factory leaves the channel unregistered; a given one is registered lazily, so the
    // registry is handed the factory and not an object.
    if (m_dependencies.createRunningApplications) {
        m_registry.registerLazy<RunningApplicationsChannel>(m_dependencies.createRunningApplications,
                                                            QStringLiteral("RunningApplicationsService"));
    }
    m_registry.registerInstance(*m_appUsage, QStringLiteral("AppUsageService"));

    // What the pages above the home screen are given.
    m_screenServices = std::make_unique<ScreenServices>(&m_app->state(), &serverApi);
    m_screenServices->navigator = &m_app->navigator();
    m_screenServices->urlOpener = &m_dependencies.urlOpener;
    // Comes after the registration above, from which the registry knows how to make this service.
    m_screenServices->packageInfo = m_registry.get<PackageInfoService>();
    m_screenServices->configuration = &m_dependencies.configuration;
    m_screenServices->logFolder = userLogFolder();
    // Elsewhere than in an INI file (the registry) the settings are only the values in use.
    if (const auto *ini = dynamic_cast<const ZpcldConfigurationServiceIni *>(&m_dependencies.configuration)) {
        m_screenServices->settingsFile = ini->configFilePath();
    }
    m_screenServices->translate = [translate = &m_app->state().translate()](const char *english) {
        return translate->text(english);
    };

    // The shell's home screen (it applies the UI settings to the title and
    // the tray), connection banner, window.
    startHomeScreen();
    // Follows startHomeScreen(), because it takes the home screen's snack bars and publishes the
    // finished services to QML. The reverse dependency is met too: m_screenServices already exists
    // when the home screen's URL opener captures it.
    connectScreenServices();
    // Connected before show(), so the first frame cannot be missed.
    logFirstFrame();
    m_app->windowManager().show();
    co_return true;
}

// Gathers the sources of theme and language: the command line, the administrator's UI settings,
// the user's settings file and the system. The preferences receive the colour schemes as plain
// pointers, so the schemes are kept in members.
void KioskUi::createDisplayPreferences(const UiSettingsModel &settings)
{
    if (m_dependencies.createColourScheme) {
        m_colourScheme = m_dependencies.createColourScheme();
    }
    m_paletteColourScheme = std::make_unique<PaletteColourScheme>();
    QList<SystemColourScheme *> systemSchemes;
    // A scheme from the factory is listed ahead of the palette one. The palette scheme is there in
    // either case, so the list is not empty even without a factory.
    if (m_colourScheme) {
        systemSchemes << m_colourScheme.get();
    }
    systemSchemes << m_paletteColourScheme.get();
    QStringList problems;
    // Texts that cannot be used are collected as problems and logged; a mistake in the settings
    // file does not stop the start.
    const KioskPreferences administrator = KioskPreferences::fromTexts(settings.theme, settings.language, problems);
    for (const QString &problem : std::as_const(problems)) {
        logger().w(QStringLiteral("Ignoring in the UI settings file: ") + problem);
    }
    m_displayPreferences = std::make_unique<DisplayPreferences>(DisplayPreferences::Sources{
        m_dependencies.commandLinePreferences, administrator, m_dependencies.userSettingsFile, systemSchemes,
        m_dependencies.systemLocale});
}

// Carries preference changes into the running shell. The shell is the context object of the two
// preference connections, so they end with it even if the preferences live longer.
void KioskUi::followDisplayPreferences()
{
    DisplayPreferences *preferences = m_displayPreferences.get();
    KioskApp *app = m_app.get();
    connect(preferences, &DisplayPreferences::darkChanged, app, [preferences, app] {
        logger().i(QStringLiteral("Colour scheme changed to ") +
                   (preferences->dark() ? QStringLiteral("dark") : QStringLiteral("light")));
        app->state().theme()->setDark(preferences->dark());
    });
    connect(preferences, &DisplayPreferences::languageChanged, app, [preferences, app] {
        logger().i(QStringLiteral("Language changed to ") + preferences->language());
        app->setLanguage(preferences->language());
    });
    // Listens to the application state and not to the preferences: KioskApp::setLanguage() emits
    // this signal after it has replaced the translator, so the home screen computes its texts in
    // the new language.
    connect(&app->state(), &KioskAppState::languageChanged, &app->homeState(), &DesktopHomeScreenState::retranslate);
    // A later start hands over only a language, hence the empty theme text. The new preferences
    // take the command line's place, and a resulting change comes back through the languageChanged
    // connection above. The window is brought up first, even when the text turns out to be
    // unusable.
    m_dependencies.nativeChannel.setMethod(QStringLiteral("setLanguage"), [this](const QVariant &language) {
        m_app->windowManager().show();
        m_app->windowManager().focus();
        QStringList problems;
        const KioskPreferences given = KioskPreferences::fromTexts({}, language.toString(), problems);
        for (const QString &problem : std::as_const(problems)) {
            logger().w(QStringLiteral("Ignoring from a later start: ") + problem);
        }
        m_displayPreferences->setCommandLine(given);
    });
}

// Needs the window from a successful load(), and has to be called before the window is shown.
void KioskUi::logFirstFrame()
{
    // A threaded render loop emits from its own thread and may queue several
    // frames before this one runs; a single-shot connection ends at the first
    // emission, not at the first delivery.
    connect(
        m_app->window(), &QQuickWindow::frameSwapped, this,
        [] { getPrefixLogger(QStringLiteral("[UI] ")).i(QStringLiteral("First frame shown")); },
        Qt::SingleShotConnection);
}

// Fills the home screen's services and starts it as the last step. The lambdas capture plain
// pointers into the shell and to m_screenServices, so both have to exist by now and must outlast
// the calls.
void KioskUi::startHomeScreen()
{
    DesktopHomeScreenState::Services services;
    services.serverApi = &m_dependencies.serverApi;
    services.navigator = &m_app->navigator();
    // The catalogue and the tray live as long as the application shell.
    const Translate *translate = &m_app->state().translate();
    services.translate = [translate](const char *english) { return translate->text(english); };
    DesktopSystemTray *tray = &m_app->tray();
    services.setTrayVisible = [tray](bool visible) { tray->setVisible(visible); };
    KioskAppState *appState = &m_app->state();
    DesktopWindowManager *window = &m_app->windowManager();
    // One change of settings reaches three places: the application state, the tray with its menu
    // text, and the window title.
    services.applyUiSettings = [appState, tray, window](const UiSettingsModel &settings) {
        appState->setUiSettings(settings);
        // QT_TRANSLATE_NOOP only marks "Show" for the translation tools and leaves the text as it
        // is. The lookup happens on each call, so the tray gets the text in the language in use at
        // that moment.
        tray->setUiSettings(settings, appState->translate().text(QT_TRANSLATE_NOOP("Kiosk", "Show")));
        window->setTitle(settings.kioskAppName);
    };
    // One opener for every screen: an address that cannot be opened is
    // logged and told in a snack bar.
    services.openUrl = [screens = m_screenServices.get()](const QString &url) { screens->openUrl(url); };
    // The session takes the notifications by reference, so it is built only when they exist.
    // Otherwise sessionHooks keeps its default and running applications are not followed from
    // here.
    if (m_localNotifications) {
        // The channel is passed as a lookup, so the registry need not be asked for it while the
        // session is being built.
        m_runningApplicationsChannel = std::make_unique<LazyRunningApplicationsChannel>(
            [this] { return m_registry.get<RunningApplicationsChannel>(); });
        // Refers to the channel created just above, which is a member for that reason.
        m_runningApplications = std::make_unique<DesktopRunningApplicationsService>(
            *m_runningApplicationsChannel, IgnoredApplicationsFile::filePathForThisProgram());
        DesktopHomeScreenState *home = &m_app->homeState();
        // Takes services.openUrl as set above, so that assignment has to stay ahead of this block.
        // The hook lets the session ask whether the home screen has any filesets without knowing
        // the screen itself.
        m_homeSession = std::make_unique<DesktopHomeSession>(
            DesktopHomeSession::Services{m_dependencies.serverApi, m_dependencies.platform, *m_localNotifications,
                                         *m_runningApplications, m_app->navigator(), *m_registry.get<VppInvites>(),
                                         services.openUrl, &m_app->windowManager(), &m_app->state()},
            DesktopHomeSession::Hooks{[home] { return home->allFilesets().isEmpty(); }},
            DesktopHomeSession::Options{});
        // Only a plain pointer is passed on; m_homeSession keeps the ownership.
        services.sessionHooks = m_homeSession.get();
    }
    services.windowManager = &m_app->windowManager();
    services.detailsPage = QUrl(QStringLiteral("qrc:/Kiosk/DesktopFilesetDetailsScreen.qml"));
    services.informationPage = QUrl(QStringLiteral("qrc:/Kiosk/DesktopInformationScreen.qml"));
    // Comes last because the services are handed over here: a field filled in later would not be
    // part of what start() receives.
    m_app->homeState().start(services);
}

// Completes the services that pages opened above the home screen use, with the parts that exist
// only once the home screen has started.
void KioskUi::connectScreenServices()
{
    DesktopHomeScreenState *home = &m_app->homeState();
    ServerApi *api = &m_dependencies.serverApi;
    Navigator *navigator = &m_app->navigator();
    const Translate *translate = &m_app->state().translate();
    m_screenServices->homeState = home;
    m_screenServices->snackBars = home->snackBars();
    // Captures the parts it needs and not this object; the translation is looked up when a message
    // is needed, so it follows a change of language.
    m_screenServices->checkConnection = [api, navigator, translate] {
        return ::checkConnection(*api, *navigator, [translate](const char *english) { return translate->text(english); },
                                 [] {});
    };
    m_screenServices->reportFilesetStatus = [home](const FilesetModelBase &fileset) {
        // The reporter is asked for at each call, as there may be none; the status is then dropped
        // without an error.
        if (home->reporter()) {
            home->reporter()->reportFilesetStatus(fileset);
        }
    };
    // Gives the translated message for a fileset's installation status, or an empty text when
    // there is no status or no message for it.
    m_screenServices->problemText = [translate](const FilesetModelBase &fileset) {
        if (!fileset.installationStatus) {
            return QString();
        }
        // A std::logic_error from the lookup is turned into an empty text here, since Qt does not
        // support exceptions passing through its event handling.
        try {
            return translate->text(installationErrorMessage(*fileset.installationStatus, fileset.installability,
                                                            fileset.uninstallability));
        } catch (const std::logic_error &) {
            return QString();
        }
    };
    // Makes the object known to the pages under this name, after its functions have been set. The
    // engine does not own it; m_screenServices does.
    m_app->engine().rootContext()->setContextProperty(QStringLiteral("screenServices"), m_screenServices.get());
}

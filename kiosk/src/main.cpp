#include "diagnostics/logging/logging.h"
#include "kiosk_arguments.h"
#include "services/config/zpcld_configuration_service_factory.h"
#include "services/desktop_host.h"
#include "services/local_notifications_service.h"
#include "services/native_channel.h"
#include "services/platform/network_ip_address_finder.h"
#include "services/platform/user_folders.h"
#include "services/running_applications_channel.h"
#include "services/single_instance_channel.h"
#include "start_up_guard.h"
#include "verify_mode.h"
#include "zpcld/link/zpcld_server_api.h"

#ifndef KIOSK_WITHOUT_WINDOW
#include "kiosk_ui.h"
#include "services/system_colour_scheme.h"
#endif

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QPointer>

#include <chrono>
#include <memory>

#ifdef _WIN32
#include "parent_console.h"
#include "services/windows/crash_dump_folder.h"
#endif

namespace {

// Everything start-up creates; it lives until the process ends.
struct Kiosk {
    PrefixLogger mainLog = getPrefixLogger(QStringLiteral("[main] "));
    std::shared_ptr<LogWriter> configLog = std::make_shared<PrefixLogger>(getPrefixLogger(QStringLiteral("[config] ")));
    std::unique_ptr<AppConfigurationService<ZpcldAppConfiguration>> configuration;
    std::unique_ptr<ConfigurationSubscription> logLevelWatch;
    std::unique_ptr<DesktopHost> host;
    NetworkIpAddressFinder ipAddressFinder;
    NativeChannel nativeChannel;
    std::unique_ptr<SingleInstanceChannel> instanceChannel;
    std::unique_ptr<ZpcldServerApi> serverApi;
#ifndef KIOSK_WITHOUT_WINDOW
    std::unique_ptr<KioskUi> ui;
#endif

    // Ends the window and the link while the rest still stands, and lets
    // the waits they end run to their end.
    void stop()
    {
#ifndef KIOSK_WITHOUT_WINDOW
        ui.reset();
#endif
        serverApi.reset();
        deliverPendingEvents();
    }
};

// What a later start hands the running kiosk: its link, else its language,
// else "show".
SingleInstanceChannel::Message messageForRunningKiosk(const KioskArguments &arguments)
{
    if (const QString link = arguments.link(); !link.isEmpty()) {
        return {QStringLiteral("openDeepLink"), link};
    }
    if (const QString language = arguments.language(); !language.isEmpty()) {
        return {QStringLiteral("setLanguage"), language};
    }
    return {QStringLiteral("showMainWindow"), {}};
}

void logIgnoredArguments(const KioskArguments &arguments, PrefixLogger &log)
{
    const qsizetype ignored = arguments.ignoredAfterLink();
    if (ignored > 0) {
        log.w(ignored == 1 ? QStringLiteral("Ignoring 1 argument after the link")
                           : QStringLiteral("Ignoring %1 arguments after the link").arg(ignored));
    }
}

QCoro::Task<> closeLogsAndExit(int code)
{
    co_await quitLogging();
    QCoreApplication::exit(code);
}

} // namespace

// Closes the log files, then ends the process with the code. Returns at once.
void exitApp(int code)
{
    closeLogsAndExit(code);
}

namespace {

QCoro::Task<> kioskMain(KioskArguments arguments, Kiosk *kiosk)
{
    kiosk->configuration = createZpcldConfigurationService(kiosk->configLog);
    const StartUpConfiguration startUpConfiguration = co_await readStartUpConfiguration(kiosk->configuration.get());
    const ZpcldAppConfiguration &configuration = startUpConfiguration.configuration;

    const bool silent = arguments.silent();
    setupLoggingToFile(configuration.debugLevel, silent, userLogFolder());
    logIgnoredArguments(arguments, kiosk->mainLog);
    if (startUpConfiguration.failure) {
        kiosk->mainLog.w(QStringLiteral("Cannot read the configuration, going on with the defaults"),
                         *startUpConfiguration.failure);
    }
    kiosk->logLevelWatch = kiosk->configuration->onUpdate(
        [](const ZpcldAppConfiguration &update) { setLogLevel(update.debugLevel); });

    kiosk->host = createDesktopHost();
    DesktopHost &host = *kiosk->host;
    const bool verify = arguments.verify();
    ZpcldServerApiSettings apiSettings;
    if (!verify) {
        apiSettings.catalogueCacheFile = QDir(userCacheFolder()).filePath(QStringLiteral("catalogue.json"));
    }
    kiosk->serverApi = std::make_unique<ZpcldServerApi>(
        *kiosk->configuration,
        ZpcldServerApiServices{host.urlOpener(), host.platform(), host.location(), kiosk->ipAddressFinder,
                               host.fastUserSwitch()},
        std::move(apiSettings));
    kiosk->serverApi->init();

    if (verify) {
        const int code = co_await runVerifyMode(*kiosk->serverApi, kiosk->mainLog, silent);
        exitApp(code);
        co_return;
    }

#ifdef KIOSK_WITHOUT_WINDOW
    kiosk->mainLog.e(QStringLiteral("This kiosk was built without its window (no Qt Quick): only --verify works"));
    exitApp(1);
#else
    NativeChannel *channel = &kiosk->nativeChannel;
    // Later starts in this session hand their calls to this kiosk.
    const QString instanceName = SingleInstanceChannel::nameForThisSession();
    kiosk->instanceChannel = std::make_unique<SingleInstanceChannel>(instanceName);
    switch (kiosk->instanceChannel->listen()) {
    case SingleInstanceChannel::ListenResult::anotherRuns:
        kiosk->mainLog.i(QStringLiteral("A kiosk already runs in this session: showing its window"));
        // It holds the name, and may still be binding it.
        SingleInstanceChannel::sendToRunning(instanceName, messageForRunningKiosk(arguments),
                                             std::chrono::milliseconds(500), std::chrono::seconds(2));
        exitApp(0);
        co_return;
    case SingleInstanceChannel::ListenResult::failed:
        // Logged by the channel: this kiosk runs on without it.
        kiosk->instanceChannel.reset();
        break;
    case SingleInstanceChannel::ListenResult::listening:
        break;
    }
    DesktopHost *hostServices = kiosk->host.get();
    QStringList problems;
    const KioskPreferences commandLine = KioskPreferences::fromTexts({}, arguments.language(), problems);
    for (const QString &problem : std::as_const(problems)) {
        kiosk->mainLog.w(QStringLiteral("Ignoring on the command line: ") + problem);
    }
    kiosk->ui = std::make_unique<KioskUi>(KioskUiDependencies{
        *kiosk->configuration,
        *kiosk->serverApi,
        host.urlOpener(),
        host.platform(),
        kiosk->nativeChannel,
        [hostServices, channel] { return hostServices->createLocalNotifications(*channel); },
        [hostServices] { return hostServices->createRunningApplications(); },
        nullptr,
        host.displayLanguage(),
        host.trayTheme(),
        commandLine,
        QDir(userSettingsFolder()).filePath(QStringLiteral("kiosk-settings.json")),
        [hostServices] { return hostServices->createColourScheme(); },
    });
    QObject::connect(kiosk->ui.get(), &KioskUi::closed, [] { exitApp(0); });
    if (!co_await kiosk->ui->start()) {
        kiosk->mainLog.e(QStringLiteral("Cannot create the main window"));
        exitApp(1);
        co_return;
    }
    if (const std::optional<QString> error = host.registerLinkHandler(QCoreApplication::applicationFilePath())) {
        kiosk->mainLog.w(QStringLiteral("Cannot register the handler of kiosk links: ") + *error);
    }
    if (const QString link = arguments.link(); !link.isEmpty()) {
        channel->handle(QStringLiteral("openDeepLink"), link);
    }
    // The window's methods exist now: the calls of later starts held until
    // here are handed over, then each as it comes.
    if (kiosk->instanceChannel) {
        kiosk->instanceChannel->setHandler(
            [channel](const QString &method, const QVariant &argument) { channel->handle(method, argument); });
    }
#endif
}

} // namespace

namespace {

// Verify mode runs without a display (over SSH, from a service): it gets no
// GUI application object at all.
std::unique_ptr<QCoreApplication> createApplication(int &argc, char **argv, bool verify)
{
    if (verify) {
        return std::make_unique<QCoreApplication>(argc, argv);
    }
    auto app = std::make_unique<QApplication>(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    return app;
}

} // namespace

int main(int argc, char **argv)
{
#ifdef _WIN32
    writeCrashDumpsToLogFolder();
    writeToParentConsole();
#endif
    const KioskArguments arguments = KioskArguments::ofThisProcess(argc, argv);
    const bool verify = arguments.verify();
    // Qt reads options of its own (plugin folders, styles, debuggers) from
    // its arguments: it is given the program's name alone. Both outlive it.
    int applicationArgc = 1;
    char *applicationArgv[] = {argv[0], nullptr};
    const std::unique_ptr<QCoreApplication> app = createApplication(applicationArgc, applicationArgv, verify);
    QCoreApplication::setApplicationName(QStringLiteral("kiosk"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KIOSK_VERSION));

    // A start that set arguments aside goes the whole way, so that its log says so.
    if (!verify && arguments.ignoredAfterLink() == 0 &&
        SingleInstanceChannel::sendToRunning(SingleInstanceChannel::nameForThisSession(),
                                             messageForRunningKiosk(arguments))) {
        return 0;
    }
    Kiosk kiosk;
    guardStartUp(kioskMain(arguments, &kiosk), &kiosk.mainLog, exitApp);
    const int code = QCoreApplication::exec();
    kiosk.stop();
    return code;
}

#include "api/desktop/zpcld_server_api.h"
#include "services/config/zpcld_configuration_service_factory.h"
#include "services/desktop_host.h"
#include "services/local_notifications_service.h"
#include "services/running_applications_channel.h"
#include "services/native_channel.h"
#include "services/platform/network_ip_address_finder.h"
#include "services/platform/user_folders.h"
#include "services/single_instance_channel.h"
#include "start_up_guard.h"
#include "utils/deep_link.h"
#include "utils/logging/logging.h"
#include "verify_mode.h"

#ifndef KIOSK_WITHOUT_WINDOW
#include "kiosk_ui.h"
#include "services/system_colour_scheme.h"
#endif

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QPointer>

#include <chrono>
#include <cstring>
#include <memory>

#ifdef _WIN32
#include "parent_console.h"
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

bool hasArgument(const QStringList &arguments, const char *longForm, const char *shortForm)
{
    return arguments.contains(QLatin1String(longForm)) || arguments.contains(QLatin1String(shortForm));
}

// The value of "--language de" or "--language=de"; empty: not given.
QString languageArgument(const QStringList &arguments)
{
    for (qsizetype at = 1; at < arguments.size(); ++at) {
        const QString &argument = arguments.at(at);
        if (argument == QStringLiteral("--language") && at + 1 < arguments.size()) {
            return arguments.at(at + 1);
        }
        if (argument.startsWith(QStringLiteral("--language="))) {
            return argument.mid(11);
        }
    }
    return {};
}

// A "zephrin-kiosk:" link given on the command line (the desktop hands
// links to the kiosk as its argument), or none.
QString linkArgument(const QStringList &arguments)
{
    for (const QString &argument : arguments.mid(1)) {
        if (DeepLink::looksLikeLink(argument)) {
            return argument;
        }
    }
    return {};
}

// What a later start hands the running kiosk: its link, else its language,
// else "show".
SingleInstanceChannel::Message messageForRunningKiosk(const QStringList &arguments)
{
    const QString link = linkArgument(arguments);
    if (!link.isEmpty()) {
        return {QStringLiteral("openDeepLink"), link};
    }
    const QString language = languageArgument(arguments);
    if (!language.isEmpty()) {
        return {QStringLiteral("setLanguage"), language};
    }
    return {QStringLiteral("showMainWindow"), {}};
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

QCoro::Task<> kioskMain(QStringList arguments, Kiosk *kiosk)
{
    kiosk->configuration = createZpcldConfigurationService(kiosk->configLog);
    const StartUpConfiguration startUpConfiguration = co_await readStartUpConfiguration(kiosk->configuration.get());
    const ZpcldAppConfiguration &configuration = startUpConfiguration.configuration;

    const bool silent = hasArgument(arguments, "--silent", "-silent");
    setupLoggingToFile(configuration.debugLevel, silent);
    if (startUpConfiguration.failure) {
        kiosk->mainLog.w(QStringLiteral("Cannot read the configuration, going on with the defaults"),
                         *startUpConfiguration.failure);
    }
    kiosk->logLevelWatch = kiosk->configuration->onUpdate(
        [](const ZpcldAppConfiguration &update) { setLogLevel(update.debugLevel); });

    kiosk->host = createDesktopHost();
    DesktopHost &host = *kiosk->host;
    const bool verify = hasArgument(arguments, "--verify", "-verify");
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
    const KioskPreferences commandLine = KioskPreferences::fromTexts({}, languageArgument(arguments), problems);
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
    if (const QString link = linkArgument(arguments); !link.isEmpty()) {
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

bool isVerifyMode(int argc, char **argv)
{
    for (int n = 1; n < argc; ++n) {
        if (std::strcmp(argv[n], "--verify") == 0 || std::strcmp(argv[n], "-verify") == 0) {
            return true;
        }
    }
    return false;
}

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
    writeToParentConsole();
#endif
    const bool verify = isVerifyMode(argc, argv);
    const std::unique_ptr<QCoreApplication> app = createApplication(argc, argv, verify);
    QCoreApplication::setApplicationName(QStringLiteral("kiosk"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KIOSK_VERSION));

    if (!verify && SingleInstanceChannel::sendToRunning(SingleInstanceChannel::nameForThisSession(),
                                                         messageForRunningKiosk(QCoreApplication::arguments()))) {
        return 0;
    }
    Kiosk kiosk;
    guardStartUp(kioskMain(QCoreApplication::arguments(), &kiosk), &kiosk.mainLog, exitApp);
    const int code = QCoreApplication::exec();
    kiosk.stop();
    return code;
}

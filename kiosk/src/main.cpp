#include "api/desktop/zpcld_server_api.h"
#include "kiosk_ui.h"
#include "services/config/zpcld_configuration_service_factory.h"
#include "services/linux/desktop_open_url_service.h"
#include "services/linux/freedesktop_notifications_service.h"
#include "services/linux/linux_platform_service.h"
#include "services/linux/logind_session_watch.h"
#include "services/linux/qt_location_service.h"
#include "services/linux/x11_running_applications_channel.h"
#include "services/native_channel.h"
#include "services/platform/network_ip_address_finder.h"
#include "utils/logging/logging.h"
#include "verify_mode.h"

#include <QApplication>
#include <QDBusConnection>
#include <QPointer>

namespace {

// Everything start-up creates; it lives until the process ends.
struct Kiosk {
    PrefixLogger mainLog = getPrefixLogger(QStringLiteral("[main] "));
    std::shared_ptr<LogWriter> configLog = std::make_shared<PrefixLogger>(getPrefixLogger(QStringLiteral("[config] ")));
    std::unique_ptr<AppConfigurationService<ZpcldAppConfiguration>> configuration;
    std::unique_ptr<ConfigurationSubscription> logLevelWatch;
    QtLocationService location;
    LinuxPlatformService platform;
    DesktopOpenUrlService urlOpener;
    NetworkIpAddressFinder ipAddressFinder;
    NativeChannel nativeChannel;
    std::unique_ptr<LogindSessionWatch> fastUserSwitch;
    std::unique_ptr<ZpcldServerApi> serverApi;
    std::unique_ptr<KioskUi> ui;
};

bool hasArgument(const QStringList &arguments, const char *longForm, const char *shortForm)
{
    return arguments.contains(QLatin1String(longForm)) || arguments.contains(QLatin1String(shortForm));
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
    const ZpcldAppConfiguration configuration = co_await kiosk->configuration->getConfiguration();

    const bool silent = hasArgument(arguments, "--silent", "-silent");
    setupLoggingToFile(configuration.debugLevel, silent);
    kiosk->logLevelWatch = kiosk->configuration->onUpdate(
        [](const ZpcldAppConfiguration &update) { setLogLevel(update.debugLevel); });

    kiosk->fastUserSwitch = std::make_unique<LogindSessionWatch>(QDBusConnection::systemBus());
    kiosk->fastUserSwitch->start(); // answers later; the switches need no wait
    kiosk->serverApi = std::make_unique<ZpcldServerApi>(
        *kiosk->configuration, ZpcldServerApiServices{kiosk->urlOpener, kiosk->platform, kiosk->location,
                                                      kiosk->ipAddressFinder, *kiosk->fastUserSwitch});
    kiosk->serverApi->init();

    if (hasArgument(arguments, "--verify", "-verify")) {
        const int code = co_await runVerifyMode(*kiosk->serverApi, kiosk->mainLog, silent);
        exitApp(code);
        co_return;
    }

    NativeChannel *channel = &kiosk->nativeChannel;
    kiosk->ui = std::make_unique<KioskUi>(KioskUiDependencies{
        *kiosk->configuration,
        *kiosk->serverApi,
        kiosk->urlOpener,
        kiosk->platform,
        kiosk->nativeChannel,
        [channel] {
            return std::make_unique<FreedesktopNotificationsService>(QDBusConnection::sessionBus(), *channel,
                                                                     QStringLiteral("Zephrin Kiosk"));
        },
        [] { return std::make_unique<X11RunningApplicationsChannel>(); },
        nullptr,
        std::nullopt,
    });
    QObject::connect(kiosk->ui.get(), &KioskUi::closed, [] { exitApp(0); });
    if (!co_await kiosk->ui->start()) {
        kiosk->mainLog.e(QStringLiteral("Cannot create the main window"));
        exitApp(1);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kiosk"));
    QApplication::setApplicationVersion(QStringLiteral(KIOSK_VERSION));
    QApplication::setQuitOnLastWindowClosed(false);

    Kiosk kiosk;
    kioskMain(app.arguments(), &kiosk);
    return app.exec();
}

#include "../frame/fake_tray_icon_backend.h"
#include "api/desktop/zpcld_server_api.h"
#include "fixed_configuration_service.h"
#include "kiosk_ui.h"
#include "services/app_usage_service.h"
#include "services/native_channel.h"
#include "services/package_info_service.h"
#include "services/platform/fakes/fake_fast_user_switch_channel.h"
#include "services/platform/fakes/fake_ip_address_finder.h"
#include "services/platform/fakes/fake_kiosk_platform_service.h"
#include "services/platform/fakes/fake_location_service.h"
#include "services/platform/fakes/fake_open_url_service.h"
#include "services/running_applications_channel.h"
#include "themes/desktop_window_manager.h"
#include "themes/kiosk_app.h"
#include "themes/kiosk_app_state.h"
#include "utils/navigation.h"
#include "services/local_notifications_service.h"
#include "zpcld_simulator.h"

#include <QCoro/QCoroTask>

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

class NoRunningApplications : public RunningApplicationsChannel {
public:
    QCoro::Task<QVariantList> listRunningApplications() override { co_return QVariantList(); }
    QCoro::Task<QByteArray> getApplicationIcon(QString) override { co_return QByteArray(); }
    QCoro::Task<> quitApplication(int) override { co_return; }
};

quint16 freePort()
{
    ZpcldSimulator probe;
    probe.listen(0);
    const quint16 port = probe.port();
    probe.stop();
    return port;
}

// One kiosk user interface against a daemon port, with fakes for the host.
struct Harness {
    explicit Harness(quint16 port, const QString &locale = QStringLiteral("en_US"), const QString &customFolder = {})
        : configuration(port)
        , api(configuration, ZpcldServerApiServices{urlOpener, platform, location, ipAddressFinder, fastUserSwitch},
              fastSettings(customFolder.isEmpty() ? emptyFolder.path() : customFolder))
        , ui(KioskUiDependencies{configuration, api, urlOpener, platform, channel, [] {
                                      return std::unique_ptr<LocalNotificationsService>();
                                  },
                                 [] { return std::make_unique<NoRunningApplications>(); }, &tray,
                                 locale})
    {
        api.init();
    }

    static ZpcldServerApiSettings fastSettings(const QString &uiSettingsFolder)
    {
        ZpcldServerApiSettings settings;
        settings.reconnectDelay = std::chrono::milliseconds(50);
        settings.uiSettingsFolder = uiSettingsFolder;
        return settings;
    }

    bool start() { return QCoro::waitFor(ui.start()); }

    QQuickWindow *window() const { return ui.app()->window(); }
    QQuickItem *item(const char *name) const { return window()->findChild<QQuickItem *>(QLatin1String(name)); }
    QString text(const char *name) const { return item(name)->property("text").toString(); }

    void screenshot(const QString &name) const
    {
        const QString folder = QDir(QStringLiteral(KIOSK_SCREENSHOT_DIR)).absolutePath();
        QDir().mkpath(folder);
        QVERIFY(window()->grabWindow().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

    QTemporaryDir emptyFolder;
    FixedConfigurationService configuration;
    FakeOpenUrlService urlOpener;
    FakeKioskPlatformService platform;
    FakeLocationService location;
    FakeIpAddressFinder ipAddressFinder;
    FakeFastUserSwitchChannel fastUserSwitch;
    NativeChannel channel;
    FakeTrayIconBackend tray;
    ZpcldServerApi api;
    KioskUi ui;
};

// Items in the visual tree below an item, by object name.
QList<QQuickItem *> visualItems(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> found;
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name) {
            found.append(child);
        }
        found += visualItems(child, name);
    }
    return found;
}

const QString clientFailed = QStringLiteral("Connection to the client failed. Please contact your admin.");
const QString serverFailed = QStringLiteral(
    "Connection to the server failed. Please check your internet connection or contact your admin.");

} // namespace

class TestKioskUi : public QObject {
    Q_OBJECT

private slots:
    void notConnectedShowsCaptionAndBanner()
    {
        Harness kiosk(freePort());
        QVERIFY(kiosk.start());
        QVERIFY(kiosk.window()->isVisible());
        QCOMPARE(kiosk.window()->title(), QStringLiteral("Zephrin Kiosk"));
        QCOMPARE(kiosk.text("captionTitle"), QStringLiteral("Zephrin Kiosk"));
        QCOMPARE(kiosk.item("captionBar")->height(), 32.0);
        for (const char *button : {"captionMinimize", "captionMaximize", "captionClose"}) {
            QVERIFY2(kiosk.item(button), button);
        }
        QVERIFY(kiosk.item("logo")->isVisible());
        QVERIFY(kiosk.item("noConnectionMessage")->isVisible());
        // No controller state yet: the server text.
        QCOMPARE(kiosk.text("noConnectionText"), serverFailed);
        QCOMPARE(kiosk.window()->minimumSize(), QSize(1024, 600));
        QVERIFY(kiosk.tray.installed);
        QCOMPARE(kiosk.tray.tooltip, QStringLiteral("Zephrin Kiosk"));
        QTest::qWait(50); // let the logo and icons load before the picture
        kiosk.screenshot(QStringLiteral("kiosk-not-connected"));
    }

    void bannerGoesOnceConnected()
    {
        ZpcldSimulator daemon;
        QVERIFY(daemon.listen(0));
        QVERIFY(daemon.loadScenarioFile(QStringLiteral(ZPCLD_SIM_SCENARIO_DIR "/demo.json")));
        daemon.setConnected(true);
        Harness kiosk(daemon.port());
        QVERIFY(kiosk.start());
        QTRY_VERIFY(!kiosk.item("noConnectionMessage")->isVisible());
        kiosk.screenshot(QStringLiteral("kiosk-connected"));

        daemon.setConnected(false);
        daemon.pushControllerState();
        QTRY_VERIFY(kiosk.item("noConnectionMessage")->isVisible());
        QCOMPARE(kiosk.text("noConnectionText"), serverFailed);

        // The daemon reports a server connection but the kiosk's socket is down.
        daemon.setConnected(true);
        daemon.pushControllerState();
        QTRY_VERIFY(!kiosk.item("noConnectionMessage")->isVisible());
        daemon.stop();
        QTRY_VERIFY(kiosk.item("noConnectionMessage")->isVisible());
        QCOMPARE(kiosk.text("noConnectionText"), clientFailed);
        kiosk.screenshot(QStringLiteral("kiosk-client-connection-failed"));
    }

    void brandingAndLanguage()
    {
        QTemporaryDir custom;
        QFile settings(custom.filePath(QStringLiteral("settings.json")));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("{\"kiosk_app_name\": \"Acme Store\", \"primary_color\": \"#f00\"}");
        settings.close();
        Harness kiosk(freePort(), QStringLiteral("de_DE"), custom.path());
        QVERIFY(kiosk.start());
        QCOMPARE(kiosk.text("captionTitle"), QStringLiteral("Acme Store"));
        QCOMPARE(kiosk.window()->title(), QStringLiteral("Acme Store"));
        QCOMPARE(kiosk.tray.tooltip, QStringLiteral("Acme Store"));
        QCOMPARE(kiosk.text("noConnectionText"),
                 QString::fromUtf8("Die Verbindung zum Server ist fehlgeschlagen. Bitte überprüfen Sie Ihre "
                                   "Internetverbindung oder kontaktieren Sie Ihren Administrator."));
        QCOMPARE(kiosk.ui.app()->state().theme()->primary(), QColor(Qt::red));
        kiosk.screenshot(QStringLiteral("kiosk-branded-de"));
    }

    void registryAndHostCalls()
    {
        ZpcldSimulator daemon;
        QVERIFY(daemon.listen(0));
        QVERIFY(daemon.loadScenarioFile(QStringLiteral(ZPCLD_SIM_SCENARIO_DIR "/demo.json")));
        daemon.setStateValue(QStringLiteral("allowUserDataCollection"), QJsonValue::Undefined);
        Harness kiosk(daemon.port());
        QVERIFY(!KioskUi::userDataCollectionAllowed(kiosk.api));
        QVERIFY(kiosk.start());

        ServiceRegistry &registry = kiosk.ui.registry();
        QCOMPARE(registry.names(),
                 QStringList({QStringLiteral("AppConfigurationService"), QStringLiteral("ServerApi"),
                              QStringLiteral("OpenUrlService"), QStringLiteral("PackageInfoService"),
                              QStringLiteral("VppInvites"), QStringLiteral("KioskPlatformService"),
                              QStringLiteral("RunningApplicationsService"), QStringLiteral("AppUsageService")}));
        QVERIFY(!registry.isCreated<RunningApplicationsChannel>());
        RunningApplicationsChannel *running = registry.get<RunningApplicationsChannel>();
        QVERIFY(running);
        QCOMPARE(registry.get<RunningApplicationsChannel>(), running);
        QCOMPARE(registry.get<PackageInfoService>()->getVersionInfo().buildNumber, QStringLiteral("85155ef3"));
        QCOMPARE(registry.get<ServerApi>(), &kiosk.api);

        QTRY_VERIFY(kiosk.api.controllerState().has_value());
        QVERIFY(!kiosk.api.controllerState()->allowUserDataCollection.has_value());
        QVERIFY(registry.get<AppUsageService>()->isUserDataCollectionAllowed());

        kiosk.window()->hide();
        QVERIFY(kiosk.channel.handle(QStringLiteral("showMainWindow")).isNull());
        QVERIFY(kiosk.window()->isVisible());
        QVERIFY(kiosk.channel.handle(QStringLiteral("somethingElse")).isNull());
    }

    void navigatorDrawsRoutesAboveTheHomeScreen()
    {
        Harness kiosk(freePort());
        QVERIFY(kiosk.start());
        Navigator &navigator = kiosk.ui.app()->navigator();
        const QUrl dialog = QUrl::fromLocalFile(QStringLiteral(KIOSK_TEST_QML_DIR "/TestDialog.qml"));
        navigator.push(QStringLiteral("lockedDeviceModalRoute"), dialog, {{QStringLiteral("label"), QStringLiteral("locked")}},
                       true);
        navigator.push(QStringLiteral("dialog"), dialog, {{QStringLiteral("label"), QStringLiteral("on top")}}, true);
        QTRY_COMPARE(visualItems(kiosk.window()->contentItem(), QStringLiteral("testDialog")).size(), 2);
        QCOMPARE(getCurrentRoute(&navigator), QStringLiteral("dialog"));

        redirectToHomeScreen(&navigator);
        QTRY_COMPARE(visualItems(kiosk.window()->contentItem(), QStringLiteral("testDialog")).size(), 1);
        QCOMPARE(visualItems(kiosk.window()->contentItem(), QStringLiteral("testDialogLabel"))
                     .constFirst()
                     ->property("text")
                     .toString(),
                 QStringLiteral("locked"));
        QVERIFY(kiosk.item("desktopHomeScreen")->isVisible());
        QTest::qWait(50);
        kiosk.screenshot(QStringLiteral("kiosk-dialog-route"));
    }

    void captionButtonsDriveTheWindow()
    {
        Harness kiosk(freePort());
        QVERIFY(kiosk.start());
        QVERIFY(QTest::qWaitForWindowExposed(kiosk.window()));
        DesktopWindowManager &windowManager = kiosk.ui.app()->windowManager();
        QSignalSpy intercepted(&windowManager, &DesktopWindowManager::windowClose);
        windowManager.setPreventClose(true);
        QQuickItem *close = kiosk.item("captionClose");
        const QPoint centre = close->mapToScene(QPointF(close->width() / 2, close->height() / 2)).toPoint();
        QTest::mouseClick(kiosk.window(), Qt::LeftButton, {}, centre);
        QTRY_COMPARE(intercepted.size(), 1);
        QVERIFY(kiosk.window()->isVisible());
    }

    void closeInterception()
    {
        Harness kiosk(freePort());
        QVERIFY(kiosk.start());
        DesktopWindowManager &windowManager = kiosk.ui.app()->windowManager();
        QSignalSpy intercepted(&windowManager, &DesktopWindowManager::windowClose);
        QSignalSpy closed(&kiosk.ui, &KioskUi::closed);
        windowManager.setPreventClose(true);
        windowManager.close();
        QCOMPARE(intercepted.size(), 1);
        QVERIFY(kiosk.window()->isVisible());
        QCOMPARE(closed.size(), 0);

        windowManager.setPreventClose(false);
        windowManager.close();
        QCOMPARE(closed.size(), 1);
        QVERIFY(!kiosk.window()->isVisible());
    }
};

QTEST_MAIN(TestKioskUi)
#include "tst_kiosk_ui.moc"

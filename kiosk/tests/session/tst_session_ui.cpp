// The restart modal and notification dialogs in the real window, against the
// simulated daemon: items are found by objectName and clicked.

#include "api/desktop/zpcld_server_api.h"
#include "fake_local_notifications_service.h"
#include "fake_running_applications_channel.h"
#include "fake_tray_icon_backend.h"
#include "kiosk_ui.h"
#include "screens/desktop_home/notification_dialog_handle.h"
#include "screens/desktop_home/desktop_home_screen_state.h"
#include "services/native_channel.h"
#include "ui/fixed_configuration_service.h"
#include "services/platform/fakes/fake_fast_user_switch_channel.h"
#include "services/platform/fakes/fake_ip_address_finder.h"
#include "services/platform/fakes/fake_kiosk_platform_service.h"
#include "services/platform/fakes/fake_location_service.h"
#include "services/platform/fakes/fake_open_url_service.h"
#include "themes/kiosk_app.h"
#include "utils/navigation.h"
#include "zpcld_simulator.h"

#include <QCoro/QCoroTask>

#include <QDir>
#include <QJsonObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Items by objectName in the visual tree (loaded dialogs are not QObject
// children of the window's content).
void collectItems(QQuickItem *item, const QString &name, QList<QQuickItem *> &found)
{
    if (item->objectName() == name) {
        found.append(item);
    }
    for (QQuickItem *child : item->childItems()) {
        collectItems(child, name, found);
    }
}

QList<QQuickItem *> findItems(QQuickWindow *window, const QString &name)
{
    QList<QQuickItem *> found;
    collectItems(window->contentItem(), name, found);
    return found;
}

QQuickItem *findItem(QQuickWindow *window, const QString &name)
{
    const QList<QQuickItem *> items = findItems(window, name);
    for (QQuickItem *item : items) {
        if (item->isVisible()) {
            return item;
        }
    }
    return items.isEmpty() ? nullptr : items.first();
}

void click(QQuickWindow *window, QQuickItem *item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
}

void saveScreenshot(QQuickWindow *window, const QString &name)
{
    const QString folder = QDir(QStringLiteral(KIOSK_SCREENSHOT_DIR)).absolutePath();
    QDir().mkpath(folder);
    const QImage image = window->grabWindow();
    QVERIFY(!image.isNull());
    QVERIFY(image.save(folder + QLatin1Char('/') + name));
}

} // namespace

// The kiosk's user interface with its home screen against the simulated
// daemon, with fakes for the toasts, the running programs and the host.
class Fixture {
public:
    ZpcldSimulator sim;
    QTemporaryDir emptyFolder;
    std::unique_ptr<FixedConfigurationService> configuration;
    FakeOpenUrlService urlOpener;
    FakeKioskPlatformService platform;
    FakeLocationService location;
    FakeIpAddressFinder ipAddressFinder;
    FakeFastUserSwitchChannel fastUserSwitch;
    NativeChannel channel;
    FakeTrayIconBackend tray;
    FakeLocalNotificationsService *toasts = nullptr;
    FakeRunningApplicationsChannel *programs = nullptr;
    std::unique_ptr<ZpcldServerApi> api;
    std::unique_ptr<KioskUi> ui;

    Fixture()
    {
        if (!sim.listen(0)) {
            qFatal("simulator cannot listen");
        }
        sim.setState({{"fileset", QJsonArray()}, {"connected", true}, {"enrolled", true}, {"lockedStatus", false}});
        configuration = std::make_unique<FixedConfigurationService>(sim.port());
        ZpcldServerApiSettings settings;
        settings.requestTimeout = 2s;
        settings.reconnectDelay = 50ms;
        settings.uiSettingsFolder = emptyFolder.path();
        api = std::make_unique<ZpcldServerApi>(
            *configuration, ZpcldServerApiServices{urlOpener, platform, location, ipAddressFinder, fastUserSwitch},
            settings);
        ui = std::make_unique<KioskUi>(KioskUiDependencies{
            *configuration, *api, urlOpener, platform, channel,
            [this] {
                auto fake = std::make_unique<FakeLocalNotificationsService>();
                toasts = fake.get();
                return std::unique_ptr<LocalNotificationsService>(std::move(fake));
            },
            [this] {
                auto fake = std::make_unique<FakeRunningApplicationsChannel>();
                fake->entries = {FakeRunningApplicationsChannel::entry(11, "Text Editor", "editor"),
                                 FakeRunningApplicationsChannel::entry(12, "Mail")};
                programs = fake.get();
                return std::unique_ptr<RunningApplicationsChannel>(std::move(fake));
            },
            &tray, QStringLiteral("en_US")});
        api->init();
        if (!QCoro::waitFor(ui->start())) {
            qFatal("the user interface does not start");
        }
        QCoro::waitFor(api->waitForZpcldConnection());
    }

    ~Fixture()
    {
        ui.reset();
        api.reset();
        sim.stop();
    }

    QQuickWindow *window() const { return ui->app()->window(); }
    Navigator &navigator() const { return ui->app()->navigator(); }
    DesktopHomeScreenState &home() const { return ui->app()->homeState(); }
    void pushReboot(const QJsonObject &status)
    {
        sim.setRebootStatus(status);
        sim.pushControllerState();
    }
};

class TestSessionUi : public QObject {
    Q_OBJECT

private slots:
    void restartStatusOpensModalAndToast()
    {
        Fixture f;
        QVERIFY(!f.navigator().routeNames().contains("rebootModalRoute"));
        f.pushReboot({{"shouldReboot", true}, {"message", "Security update needs a restart."},
                      {"softRebootDeadlineIn", 3600}});
        QTRY_VERIFY(f.toasts->shown.contains(2147483647));
        QCOMPARE(f.toasts->shown.value(2147483647).first, QStringLiteral("A system restart is required"));
        QTRY_VERIFY(findItem(f.window(), QStringLiteral("desktopRebootModal")));
        QTRY_COMPARE(findItem(f.window(), QStringLiteral("rebootModalMessage"))->property("text").toString(),
                 QStringLiteral("Security update needs a restart."));
        QTRY_VERIFY(findItem(f.window(), QStringLiteral("rebootModalDeadline"))
                        ->property("text").toString().startsWith(QStringLiteral("Admin requests that you restart the device by ")));
        QTRY_COMPARE(findItem(f.window(), QStringLiteral("runningApplicationsCount"))->property("text").toString(),
                     QStringLiteral("2 applications are running"));
        QTRY_VERIFY(findItem(f.window(), QStringLiteral("rebootModalClose"))->isVisible());
        saveScreenshot(f.window(), QStringLiteral("restart_modal.png"));

        // Closable: the close icon closes it; no deadline passed, so it stays closed.
        click(f.window(), findItem(f.window(), QStringLiteral("rebootModalClose")));
        QTRY_VERIFY(!f.navigator().routeNames().contains("rebootModalRoute"));
        QCOMPARE(f.navigator().depth(), 1);

        // No longer needed: the toast goes away.
        f.pushReboot({{"shouldReboot", false}});
        QTRY_VERIFY(!f.toasts->shown.contains(2147483647));
    }

    void passedDeadlinesMakeItUnclosable()
    {
        Fixture f;
        f.pushReboot({{"shouldReboot", true}, {"softRebootDeadlineIn", -5}, {"forcedRebootDeadlineIn", 3600}});
        QTRY_VERIFY(findItem(f.window(), QStringLiteral("desktopRebootModal")));
        QTRY_VERIFY(findItem(f.window(), QStringLiteral("rebootModalDeadline"))
                        ->property("text").toString().startsWith(QStringLiteral("The device will restart at ")));
        QVERIFY(!findItem(f.window(), QStringLiteral("rebootModalClose"))->isVisible());
        QTest::mouseClick(f.window(), Qt::LeftButton, {}, QPoint(5, f.window()->height() - 5)); // beside the dialog
        QTest::qWait(50);
        QVERIFY(f.navigator().routeNames().contains("rebootModalRoute"));
        QCOMPARE(f.navigator().depth(), 2);
        saveScreenshot(f.window(), QStringLiteral("restart_modal_deadline.png"));
    }

    void startInstallationSendsRequestAndShowsProgress()
    {
        Fixture f;
        QSignalSpy reboots(&f.sim, &ZpcldSimulator::rebootRequested);
        f.pushReboot({{"shouldReboot", true}, {"message", "Restart to finish."}});
        QTRY_VERIFY(findItem(f.window(), QStringLiteral("startInstallationButton")));
        QTRY_VERIFY(findItem(f.window(), QStringLiteral("startInstallationButton"))->height() > 0);
        click(f.window(), findItem(f.window(), QStringLiteral("startInstallationButton")));
        QTRY_COMPARE(reboots.size(), 1);
                QTRY_VERIFY(findItem(f.window(), QStringLiteral("rebootModalInstalling"))->isVisible());
        QVERIFY(!findItem(f.window(), QStringLiteral("rebootModalClose"))->isVisible());

        f.pushReboot({{"shouldReboot", true}, {"message", "Restart to finish."}, {"statusText", "Installing updates"},
                      {"progress", 0.5}});
        QTRY_COMPARE(findItem(f.window(), QStringLiteral("rebootModalStatusText"))->property("text").toString(),
                     QStringLiteral("Installing updates"));
        QCOMPARE(findItem(f.window(), QStringLiteral("rebootModalProgress"))->property("value").toDouble(), 0.5);
        QCOMPARE(findItem(f.window(), QStringLiteral("rebootModalProgress"))->property("indeterminate").toBool(), false);
        saveScreenshot(f.window(), QStringLiteral("restart_modal_installing.png"));
    }

    void clickedNotificationToastOpensDialogAndIsAcknowledged()
    {
        Fixture f;
        QSignalSpy acknowledged(&f.sim, &ZpcldSimulator::notificationAcknowledged);
        f.sim.addNotification(7, {{"title", "Planned maintenance"},
                                  {"body", "The file servers are unavailable on Saturday morning."},
                                  {"author", "IT Service Desk"},
                                  {"url", "https://intranet.example/maintenance"},
                                  {"url_label", "Details"},
                                  {"expires_at", "2099-01-01T00:00:00Z"}});
        f.sim.sendNewUserNotifications();
        QTRY_VERIFY(f.toasts->shown.contains(7));
        QCOMPARE(f.toasts->shown.value(7).first, QStringLiteral("IT Service Desk"));

        f.toasts->open(7);
        QTRY_VERIFY(findItem(f.window(), QStringLiteral("notificationDialog")));
        QCOMPARE(findItem(f.window(), QStringLiteral("notificationTitle"))->property("text").toString(),
                 QStringLiteral("Planned maintenance"));
        QVERIFY(findItem(f.window(), QStringLiteral("notificationLinkButton"))->isVisible());
        QVERIFY(!findItem(f.window(), QStringLiteral("notificationOkButton"))->isVisible());
        QTRY_VERIFY(findItem(f.window(), QStringLiteral("notificationCloseButton"))->width() >= 115);
        saveScreenshot(f.window(), QStringLiteral("notification_dialog.png"));

        click(f.window(), findItem(f.window(), QStringLiteral("notificationLinkButton")));
        QTRY_COMPARE(f.urlOpener.opened, QStringList{"https://intranet.example/maintenance"});
        QVERIFY(findItem(f.window(), QStringLiteral("notificationDialog"))); // stays open

        click(f.window(), findItem(f.window(), QStringLiteral("notificationCloseButton")));
        QTRY_COMPARE(acknowledged.size(), 1);
        QCOMPARE(acknowledged.first().first().toInt(), 7);
        QCOMPARE(f.sim.loggedInUserName(), QStringLiteral("alice"));
        QTRY_COMPARE(f.navigator().depth(), 1);
    }

    // With an empty catalogue the dialog's close path closes the main
    // window: the acknowledgement still reaches the daemon, the window is
    // only hidden and comes back through "showMainWindow".
    void closingTheLastDialogHidesTheWindowAfterAcknowledging()
    {
        Fixture f;
        QSignalSpy acknowledged(&f.sim, &ZpcldSimulator::notificationAcknowledged);
        QSignalSpy closed(f.ui.get(), &KioskUi::closed);
        f.sim.addNotification(5, {{"title", "Patch day"}, {"body", "Tonight."}, {"author", "IT"},
                                  {"expires_at", "2099-01-01T00:00:00Z"}});
        f.sim.sendNewUserNotifications();
        QTRY_VERIFY(f.toasts->shown.contains(5));
        f.ui->app()->windowManager().hide();

        f.toasts->open(5);
        QTRY_VERIFY(findItem(f.window(), QStringLiteral("notificationDialog")));
        QVERIFY(f.window()->isVisible());
        QTRY_VERIFY(findItem(f.window(), QStringLiteral("notificationOkButton"))->isVisible());
        click(f.window(), findItem(f.window(), QStringLiteral("notificationOkButton")));

        QTRY_COMPARE(acknowledged.size(), 1);
        QCOMPARE(acknowledged.first().first().toInt(), 5);
        QTRY_VERIFY(!f.window()->isVisible());
        QCOMPARE(closed.size(), 0);

        f.channel.handle(QStringLiteral("showMainWindow"));
        QVERIFY(f.window()->isVisible());
        QVERIFY(!findItem(f.window(), QStringLiteral("notificationDialog")));
    }

    void stackedNotificationDialogsDimOnce()
    {
        Fixture f;
        f.sim.addNotification(1, {{"title", "One"}, {"body", "b"}, {"author", "IT"}, {"expires_at", "2099-01-01T00:00:00Z"}});
        f.sim.addNotification(2, {{"title", "Two"}, {"body", "b"}, {"author", "IT"}, {"expires_at", "2099-01-01T00:00:00Z"}});
        f.sim.sendNewUserNotifications();
        QTRY_VERIFY(f.toasts->shown.contains(2));
        f.toasts->open(1);
        f.toasts->open(2);
        QTRY_COMPARE(f.navigator().depth(), 3);
        QTRY_COMPARE(findItems(f.window(), QStringLiteral("notificationBarrier")).size(), 2);
        QList<QColor> colours;
        for (QQuickItem *barrier : findItems(f.window(), QStringLiteral("notificationBarrier"))) {
            colours.append(barrier->property("color").value<QColor>());
        }
        QCOMPARE(colours.count(QColor(Qt::transparent)), 1);
    }

    void closingANotificationDialogBelowTheRestartModalKeepsTheModal()
    {
        Fixture f;
        QSignalSpy acknowledged(&f.sim, &ZpcldSimulator::notificationAcknowledged);
        f.sim.addNotification(9, {{"title", "Planned maintenance"}, {"body", "Saturday morning."}, {"author", "IT"},
                                  {"expires_at", "2099-01-01T00:00:00Z"}});
        f.sim.sendNewUserNotifications();
        QTRY_VERIFY(f.toasts->shown.contains(9));
        f.toasts->open(9);
        QTRY_VERIFY(findItem(f.window(), QStringLiteral("notificationDialog")));
        auto *dialog = f.navigator().propertiesAt(1).value(QStringLiteral("dialog")).value<NotificationDialogHandle *>();
        QVERIFY(dialog);

        f.pushReboot({{"shouldReboot", true}, {"message", "Restart to finish."}});
        QTRY_COMPARE(f.navigator().routeNames(),
                     (QStringList{"/", "notificationDialogRoute", "rebootModalRoute"}));
        QTRY_VERIFY(findItem(f.window(), QStringLiteral("desktopRebootModal")));
        QPointer<QQuickItem> modal = findItem(f.window(), QStringLiteral("desktopRebootModal"));
        saveScreenshot(f.window(), QStringLiteral("restart_modal_over_notification.png"));

        // The notification dialog below is closed (as its OK button does).
        dialog->close();
        QTRY_COMPARE(acknowledged.size(), 1);
        QTRY_COMPARE(f.navigator().routeNames(), (QStringList{"/", "rebootModalRoute"}));
        QVERIFY(f.home().restartRequired());
        QVERIFY(modal); // the modal's view stays as it was
        QVERIFY(modal->isVisible());
        QVERIFY(!findItem(f.window(), QStringLiteral("notificationDialog")));
    }

    void restartModalClosingBelowANotificationDialogKeepsTheDialog()
    {
        Fixture f;
        f.sim.addNotification(4, {{"title", "New password rules"}, {"body", "14 characters."}, {"author", "Security"},
                                  {"expires_at", "2099-01-01T00:00:00Z"}});
        f.pushReboot({{"shouldReboot", true}, {"message", "Restart to finish."}});
        QTRY_VERIFY(findItem(f.window(), QStringLiteral("desktopRebootModal")));
        f.sim.sendNewUserNotifications();
        QTRY_VERIFY(f.toasts->shown.contains(4));
        f.toasts->open(4);
        QTRY_COMPARE(f.navigator().routeNames(),
                     (QStringList{"/", "rebootModalRoute", "notificationDialogRoute"}));

        f.pushReboot({{"shouldReboot", false}});
        QTRY_COMPARE(f.navigator().routeNames(), (QStringList{"/", "notificationDialogRoute"}));
        QVERIFY(findItem(f.window(), QStringLiteral("notificationDialog")));
        QVERIFY(!findItem(f.window(), QStringLiteral("desktopRebootModal")));
        // The restart toast went away with the restart.
        QVERIFY(!f.toasts->shown.contains(2147483647));
    }
};

int main(int argc, char **argv)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QApplication app(argc, argv);
    TestSessionUi test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_session_ui.moc"

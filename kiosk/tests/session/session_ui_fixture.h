/*
 * Runs the real user interface against a simulated daemon and lets a test click items in its
 * window. The Fixture constructor prepares the daemon's state, builds the server client on the
 * simulator's port, starts the interface and waits for the connection, so a test body begins with
 * a connected client. Toast and program fakes are created by factories that the interface
 * receives, and the fixture keeps plain pointers to them for checks. pushReboot() then feeds new
 * restart statuses in from the daemon's side.
 */
#pragma once

// The kiosk's user interface with its home screen in the real window against
// the simulated daemon, with fakes for the toasts, the running programs and
// the host; items are found by object name and clicked.

#include "fake_local_notifications_service.h"
#include "fake_running_applications_channel.h"
#include "fake_tray_icon_backend.h"
#include "kiosk_app.h"
#include "kiosk_ui.h"
#include "navigation/navigation.h"
#include "screens/desktop_home/desktop_home_screen_state.h"
#include "screens/desktop_home/notifications/notification_dialog_handle.h"
#include "services/native_channel.h"
#include "services/platform/fakes/fake_fast_user_switch_channel.h"
#include "services/platform/fakes/fake_ip_address_finder.h"
#include "services/platform/fakes/fake_kiosk_platform_service.h"
#include "services/platform/fakes/fake_location_service.h"
#include "services/platform/fakes/fake_open_url_service.h"
#include "support/quick_items.h"
#include "support/window_picture.h"
#include "ui/fixed_configuration_service.h"
#include "zpcld/link/zpcld_server_api.h"
#include "zpcld_simulator.h"

#include <QCoro/QCoroTask>

#include <QJsonObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace session_ui {

using test::findItem;
using test::findItems;

inline void click(QQuickWindow *window, QQuickItem *item)
{
    // mouseClick() takes a position relative to the window, so the item's own centre is mapped to
    // the scene first; an untransformed 100 by 40 item at (200, 300) is clicked at (250, 320).
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
}

} // namespace session_ui

using namespace session_ui;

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
    // These two pointers do not own anything: each stays null until its factory has run, and is
    // valid only while the receiver of the fake keeps it alive.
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
        // Built here and not as a plain member because the port is known only after listen() has
        // succeeded.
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
                // The plain pointer must be taken before the move, which leaves the local
                // unique_ptr null.
                auto fake = std::make_unique<FakeLocalNotificationsService>();
                toasts = fake.get();
                return std::unique_ptr<LocalNotificationsService>(std::move(fake));
            },
            [this] {
                auto fake = std::make_unique<FakeRunningApplicationsChannel>();
                // The entries are filled in before the channel is handed over, so the first
                // listing already has both programs; only the first has an icon id.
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
        // The interface was given a reference to the client and the client talks to the simulator,
        // so each user goes before what it uses.
        ui.reset();
        api.reset();
        sim.stop();
    }

    QQuickWindow *window() const { return ui->app()->window(); }
    Navigator &navigator() const { return ui->app()->navigator(); }
    DesktopHomeScreenState &home() const { return ui->app()->homeState(); }
    void pushReboot(const QJsonObject &status)
    {
        // pushControllerState() takes no status, so the new one has to be stored before the push.
        sim.setRebootStatus(status);
        sim.pushControllerState();
    }
};


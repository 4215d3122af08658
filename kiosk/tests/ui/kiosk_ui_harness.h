/*
 * Builds a complete kiosk interface for a test, with a real link to a daemon port and fakes for
 * the host around it. The constructor wires the parts together and starts the link; start() then
 * runs the interface's own start-up on the event loop, and the tests call it before they use the
 * window. After that, item(), text() and screenshot() look at the window as it is at that moment,
 * so a test has to wait for changes itself.
 */
#pragma once

#include "../frame/fake_tray_icon_backend.h"
#include "../session/fake_local_notifications_service.h"
#include "fixed_configuration_service.h"
#include "kiosk_app.h"
#include "kiosk_ui.h"
#include "services/local_notifications_service.h"
#include "services/native_channel.h"
#include "services/platform/fakes/fake_fast_user_switch_channel.h"
#include "services/platform/fakes/fake_ip_address_finder.h"
#include "services/platform/fakes/fake_kiosk_platform_service.h"
#include "services/platform/fakes/fake_location_service.h"
#include "services/platform/fakes/fake_open_url_service.h"
#include "services/running_applications_channel.h"
#include "services/system_colour_scheme.h"
#include "support/free_port.h"
#include "support/quick_items.h"
#include "support/wait_for.h"
#include "support/window_picture.h"
#include "zpcld/link/zpcld_server_api.h"
#include "zpcld_simulator.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>

// Each call ends at once with an empty result, so no test depends on the programs of the machine
// it runs on.
class NoRunningApplications : public RunningApplicationsChannel {
public:
    QCoro::Task<QVariantList> listRunningApplications() override { co_return QVariantList(); }
    QCoro::Task<QByteArray> getApplicationIcon(QString) override { co_return QByteArray(); }
    QCoro::Task<> quitApplication(int) override { co_return; }
};

// The kiosk's user interface offscreen against a daemon port, with fakes
// for the host, no toasts and no running programs.
struct KioskUiHarness {
    // The port has to be set by the test: a simulator's port for a connected kiosk, or one from
    // freePort() for a kiosk without a daemon.
    struct Options {
        quint16 port = 0;
        QString locale = QStringLiteral("en_US");
        // The folder of "settings.json"; empty: an empty folder.
        QString uiSettingsFolder;
        // Tests that need a quick connection shorten this, as DemoKiosk does with 50 ms.
        std::chrono::milliseconds reconnectDelay = std::chrono::seconds(3);
        // The user's settings file; empty: none.
        QString userSettingsFile = {};
        KioskPreferences commandLine = {};
        // The system's light or dark choice; unset: the palette's only.
        std::function<std::unique_ptr<SystemColourScheme>()> createColourScheme = {};
        // Toasts (a fake service), and with them the session: restart
        // modal, notifications, invitations.
        bool withToasts = false;
    };

    explicit KioskUiHarness(const Options &options)
        : configuration(options.port)
        , api(configuration, ZpcldServerApiServices{urlOpener, platform, location, ipAddressFinder, fastUserSwitch},
              linkSettings(options, emptyFolder.path()))
        , ui(KioskUiDependencies{configuration, api, urlOpener, platform, channel,
                                 [withToasts = options.withToasts] {
                                     // The flag is captured by value because the options are only
                                     // a reference and may be gone when the factory is called.
                                     // Without toasts the factory yields a null service.
                                     return withToasts ? std::make_unique<FakeLocalNotificationsService>()
                                                       : std::unique_ptr<LocalNotificationsService>();
                                 },
                                 [] { return std::make_unique<NoRunningApplications>(); }, &tray, options.locale,
                                 TrayTheme{}, options.commandLine, options.userSettingsFile,
                                 options.createColourScheme})
    {
        // Comes last, when the interface that uses the link has been built.
        api.init();
    }

    static ZpcldServerApiSettings linkSettings(const Options &options, const QString &emptyFolder)
    {
        ZpcldServerApiSettings settings;
        settings.reconnectDelay = options.reconnectDelay;
        // An empty path is replaced by a new temporary folder, so no settings file is found by
        // accident.
        settings.uiSettingsFolder = options.uiSettingsFolder.isEmpty() ? emptyFolder : options.uiSettingsFolder;
        return settings;
    }

    // Throws when the start fails or has not ended within waitFor's 10 seconds.
    bool start() { return test::waitFor(ui.start()); }

    QQuickWindow *window() const { return ui.app()->window(); }
    QQuickItem *item(const char *name) const { return test::findItem(window(), QLatin1String(name)); }
    // Empty when the item is missing as well as when it shows nothing; use item() to tell the two
    // apart.
    QString text(const char *name) const
    {
        QQuickItem *found = item(name);
        return found ? found->property("text").toString() : QString();
    }

    // Saves the window under the build folder's "screenshots".
    void screenshot(const QString &name) const
    {
        QTest::qWait(50); // icons and images load asynchronously
        saveWindowPicture(window(), name + QStringLiteral(".png"));
    }

    // The order of the members matters. They are built from top to bottom, and the link is given
    // the folder's path and the fakes, the interface the link. They are destroyed in reverse, so
    // the interface goes first and the folder is removed last.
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

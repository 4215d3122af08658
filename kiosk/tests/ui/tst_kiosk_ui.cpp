/*
 * Drives the whole kiosk window through a harness and checks what a user or the host would see.
 * Each test builds its own Harness, calls start(), and then acts through the window, the app
 * object, the service registry or the host channel. Tests that need a daemon start a
 * ZpcldSimulator first and pass its port on; the others pass freePort() and run without a
 * connection. Effects that need the event loop, such as pushed states, mouse input and drawn
 * frames, are awaited with the QTRY_ macros, while the results of direct calls are mostly compared
 * at once.
 */
#include "../frame/log_capture.h"
#include "kiosk_app.h"
#include "kiosk_ui_harness.h"
#include "navigation/navigation.h"
#include "screens/desktop_home/desktop_home_screen_state.h"
#include "services/app_usage_service.h"
#include "services/native_channel.h"
#include "services/package_info_service.h"
#include "themes/desktop_window_manager.h"
#include "themes/kiosk_app_state.h"
#include "utils/one_shot.h"
#include "utils/snack_bar_queue.h"

#include <QCoro/QCoroTask>

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

// The kiosk against a daemon port; reconnects within 50 ms.
struct Harness : KioskUiHarness {
    // Only the port is required. The locale defaults to en_US because most tests compare English
    // texts, and the short reconnect delay keeps a daemon restart well within the five seconds a
    // QTRY_ macro waits by default.
    explicit Harness(quint16 port, const QString &locale = QStringLiteral("en_US"), const QString &uiSettingsFolder = {})
        : KioskUiHarness({port, locale, uiSettingsFolder, std::chrono::milliseconds(50)})
    {
    }
};

// Both texts are compared in full, so a change of wording must be made here too. The server text
// is expected while no controller state has arrived or the daemon reports no server; the client
// text when the daemon itself is gone and the catalogue is empty.
const QString clientFailed = QStringLiteral("Connection to the client failed. Please contact your admin.");
const QString serverFailed = QStringLiteral(
    "Connection to the server failed. Please check your internet connection or contact your admin.");

} // namespace

// Qt Test runs the private slots on one shared object, so the class keeps no fields and each test
// holds its state in locals. Where there is a daemon it is declared before the harness, and so
// outlives the kiosk that is connected to it.
class TestKioskUi : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function, when the test's local harness is already
    // destroyed, so events left over from it are dealt with before the next test begins.
    void cleanup() { deliverPendingEvents(); }

    void notConnectedShowsCaptionAndBanner()
    {
        Harness kiosk(freePort());
        QVERIFY(kiosk.start());
        QVERIFY(kiosk.window()->isVisible());
        QCOMPARE(kiosk.window()->title(), QStringLiteral("Zephrin Kiosk"));
        QCOMPARE(kiosk.text("captionTitle"), QStringLiteral("Zephrin Kiosk"));
        QCOMPARE(kiosk.item("captionBar")->height(), 32.0);
        // The name is passed as the failure message, since the loop would otherwise not tell which
        // button is missing.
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
        kiosk.screenshot(QStringLiteral("kiosk-not-connected"));
    }

    // Walks one kiosk through the banner's cases: connected (hidden), daemon without a server
    // (server text), daemon gone with a catalogue on show (offline text), daemon gone with an
    // empty catalogue (client text). Each step starts from the state the last one left, so they
    // cannot be reordered.
    void bannerGoesOnceConnected()
    {
        ZpcldSimulator daemon;
        // Port 0 asks for any free port, so the harness can be given daemon.port() only after this
        // call.
        QVERIFY(daemon.listen(0));
        QVERIFY(daemon.loadScenarioFile(QStringLiteral(ZPCLD_SIM_SCENARIO_DIR "/demo.json")));
        daemon.setConnected(true);
        Harness kiosk(daemon.port());
        QVERIFY(kiosk.start());
        QTRY_VERIFY(!kiosk.item("noConnectionMessage")->isVisible());
        kiosk.screenshot(QStringLiteral("kiosk-connected"));

        // Before the kiosk was linked, setting the flag was enough; from here on each change is
        // followed by a push so that the linked kiosk hears of it.
        daemon.setConnected(false);
        daemon.pushControllerState();
        QTRY_VERIFY(kiosk.item("noConnectionMessage")->isVisible());
        QCOMPARE(kiosk.text("noConnectionText"), serverFailed);

        // The daemon reports a server connection but the kiosk's socket is
        // down: the catalogue on show stays, as the last one received.
        daemon.setConnected(true);
        daemon.pushControllerState();
        // The banner has to be seen to go first. Otherwise the visibility check after stop() could
        // be met by the server banner still on show from the step before.
        QTRY_VERIFY(!kiosk.item("noConnectionMessage")->isVisible());
        daemon.stop();
        QTRY_VERIFY(kiosk.item("noConnectionMessage")->isVisible());
        QVERIFY(kiosk.text("noConnectionText").startsWith(QStringLiteral("Offline: showing the catalogue from ")));

        // Without a catalogue on show the banner names the failed connection.
        QVERIFY(daemon.restart());
        daemon.setFilesets({});
        daemon.pushControllerState();
        QTRY_VERIFY(!kiosk.item("noConnectionMessage")->isVisible());
        // The banner goes with the connection, before the empty catalogue
        // is on show.
        QTRY_COMPARE(kiosk.text("itemCount"), QStringLiteral("0"));
        // Stopping before the count reaches 0 would leave the old catalogue on show, and the
        // banner would then give the offline text instead of the client text.
        daemon.stop();
        QTRY_VERIFY(kiosk.item("noConnectionMessage")->isVisible());
        QCOMPARE(kiosk.text("noConnectionText"), clientFailed);
        kiosk.screenshot(QStringLiteral("kiosk-client-connection-failed"));
    }

    // "Go to App Store" on a card and the phone number of the missing-device
    // screen open through the home screen's opener.
    void homeScreenAddressThatCannotBeOpenedIsTold()
    {
        Harness kiosk(freePort());
        QVERIFY(kiosk.start());
        // Makes the harness's opener turn the address down. It records nothing in that case, which
        // the empty list at the end confirms.
        kiosk.urlOpener.refuses = true;
        DesktopHomeScreenState &home = kiosk.ui.app()->homeState();
        // The spy has to exist before openUrl(), as it records only signals emitted after it was
        // made. The wait below allows for a message that comes after openUrl() has returned.
        QSignalSpy shown(home.snackBars(), &SnackBarQueue::shown);
        home.openUrl(QStringLiteral("https://apps.example.com/app/id900021"));
        QTRY_COMPARE(shown.size(), 1);
        QCOMPARE(shown.first().at(0).toString(), QStringLiteral("Could not launch https://apps.example.com/app/id900021"));
        QVERIFY(home.snackBars()->isError());
        QVERIFY(kiosk.urlOpener.opened.isEmpty());
    }

    // One settings file replaces the app name and the main colour. The name has to reach three
    // places, the caption, the window title and the tray tooltip, which all read "Zephrin Kiosk"
    // without it.
    void brandingAndLanguage()
    {
        // The folder is deleted with this object, so it is declared before the harness that is
        // given its path.
        QTemporaryDir custom;
        QFile settings(custom.filePath(QStringLiteral("settings.json")));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("{\"kiosk_app_name\": \"Acme Store\", \"primary_color\": \"#f00\"}");
        // Closing writes out QFile's buffer. The object lives until the end of the test, so
        // without this the kiosk could start with an empty file.
        settings.close();
        Harness kiosk(freePort(), QStringLiteral("de_DE"), custom.path());
        QVERIFY(kiosk.start());
        QCOMPARE(kiosk.text("captionTitle"), QStringLiteral("Acme Store"));
        QCOMPARE(kiosk.window()->title(), QStringLiteral("Acme Store"));
        QCOMPARE(kiosk.tray.tooltip, QStringLiteral("Acme Store"));
        QCOMPARE(kiosk.text("noConnectionText"),
                 QString::fromUtf8("Die Verbindung zum Server ist fehlgeschlagen. Bitte überprüfen Sie Ihre "
                                   "Internetverbindung oder kontaktieren Sie Ihren Administrator."));
        // "#f00" is short for "#ff0000", red 255 with green and blue 0, which is the value of
        // Qt::red.
        QCOMPARE(kiosk.ui.app()->state().theme()->primary(), QColor(Qt::red));
        kiosk.screenshot(QStringLiteral("kiosk-branded-de"));
    }

    void registryAndHostCalls()
    {
        ZpcldSimulator daemon;
        QVERIFY(daemon.listen(0));
        QVERIFY(daemon.loadScenarioFile(QStringLiteral(ZPCLD_SIM_SCENARIO_DIR "/demo.json")));
        // Setting a QJsonObject key to Undefined removes it, so the field is absent rather than
        // null or false, as the has_value() check below confirms.
        daemon.setStateValue(QStringLiteral("allowUserDataCollection"), QJsonValue::Undefined);
        Harness kiosk(daemon.port());
        // Has to run before start(), while there is no controller state: collection is then not
        // allowed. Further down a state has arrived without the field, and collection is allowed.
        // A missing state and a missing field thus give opposite answers.
        QVERIFY(!KioskUi::userDataCollectionAllowed(kiosk.api));
        QVERIFY(kiosk.start());

        ServiceRegistry &registry = kiosk.ui.registry();
        // Lists compare by order as well as content, so a service that is added, renamed or moved
        // in the registry needs the same change here.
        QCOMPARE(registry.names(),
                 QStringList({QStringLiteral("AppConfigurationService"), QStringLiteral("ServerApi"),
                              QStringLiteral("OpenUrlService"), QStringLiteral("PackageInfoService"),
                              QStringLiteral("VppInvites"), QStringLiteral("KioskPlatformService"),
                              QStringLiteral("RunningApplicationsService"), QStringLiteral("AppUsageService")}));
        // Being listed does not mean being created: the object is made by the first get(), and the
        // second get() must return the same pointer.
        QVERIFY(!registry.isCreated<RunningApplicationsChannel>());
        RunningApplicationsChannel *running = registry.get<RunningApplicationsChannel>();
        QVERIFY(running);
        QCOMPARE(registry.get<RunningApplicationsChannel>(), running);
        QCOMPARE(registry.get<PackageInfoService>()->getVersionInfo().buildNumber, QStringLiteral("85155ef3"));
        // The registry hands out the harness's own ServerApi, not a second one, so services and
        // test look at the same controller state.
        QCOMPARE(registry.get<ServerApi>(), &kiosk.api);

        QTRY_VERIFY(kiosk.api.controllerState().has_value());
        QVERIFY(!kiosk.api.controllerState()->allowUserDataCollection.has_value());
        QVERIFY(registry.get<AppUsageService>()->isUserDataCollectionAllowed());

        kiosk.window()->hide();
        QVERIFY(kiosk.channel.handle(QStringLiteral("showMainWindow")).isNull());
        QVERIFY(kiosk.window()->isVisible());
        // An unknown call also answers with null, so the null above does not prove that
        // "showMainWindow" was handled; the visible window does.
        QVERIFY(kiosk.channel.handle(QStringLiteral("somethingElse")).isNull());
    }

    // Both routes use the same QML file and are told apart by their label. Going to the home
    // screen removes "dialog" but keeps "lockedDeviceModalRoute", so the number of dialogs falls
    // from 2 to 1 and the one left reads "locked".
    void navigatorDrawsRoutesAboveTheHomeScreen()
    {
        Harness kiosk(freePort());
        QVERIFY(kiosk.start());
        Navigator &navigator = kiosk.ui.app()->navigator();
        const QUrl dialog = QUrl::fromLocalFile(QStringLiteral(KIOSK_TEST_QML_DIR "/TestDialog.qml"));
        navigator.push(QStringLiteral("lockedDeviceModalRoute"), dialog, {{QStringLiteral("label"), QStringLiteral("locked")}},
                       true);
        navigator.push(QStringLiteral("dialog"), dialog, {{QStringLiteral("label"), QStringLiteral("on top")}}, true);
        QTRY_COMPARE(test::findItems(kiosk.window(), QStringLiteral("testDialog")).size(), 2);
        QCOMPARE(getCurrentRoute(&navigator), QStringLiteral("dialog"));

        redirectToHomeScreen(&navigator);
        QTRY_COMPARE(test::findItems(kiosk.window(), QStringLiteral("testDialog")).size(), 1);
        QCOMPARE(test::findItems(kiosk.window(), QStringLiteral("testDialogLabel"))
                     .constFirst()
                     ->property("text")
                     .toString(),
                 QStringLiteral("locked"));
        QVERIFY(kiosk.item("desktopHomeScreen")->isVisible());
        kiosk.screenshot(QStringLiteral("kiosk-dialog-route"));
    }

    void captionButtonsDriveTheWindow()
    {
        Harness kiosk(freePort());
        QVERIFY(kiosk.start());
        QVERIFY(QTest::qWaitForWindowExposed(kiosk.window()));
        DesktopWindowManager &windowManager = kiosk.ui.app()->windowManager();
        QSignalSpy intercepted(&windowManager, &DesktopWindowManager::windowClose);
        QSignalSpy closed(&kiosk.ui, &KioskUi::closed);
        QVERIFY(windowManager.isPreventClose());
        QQuickItem *close = kiosk.item("captionClose");
        // The click is given in window coordinates, so the middle of the button is mapped from the
        // item to the scene.
        const QPoint centre = close->mapToScene(QPointF(close->width() / 2, close->height() / 2)).toPoint();
        QTest::mouseClick(kiosk.window(), Qt::LeftButton, {}, centre);
        QTRY_COMPARE(intercepted.size(), 1);
        QVERIFY(!kiosk.window()->isVisible());
        // Close prevention is on after start(), so the click is reported through windowClose and
        // hides the window, but the kiosk does not count as closed.
        QCOMPARE(closed.size(), 0);
    }

    // The frameless window is resized by its borders and corners, each with
    // its pointer shape, and never below its minimum size; this platform has
    // no resize of its own, so the kiosk follows the pointer.
    void bordersResizeTheWindowDownToItsMinimum()
    {
        Harness kiosk(freePort());
        QVERIFY(kiosk.start());
        QQuickWindow *window = kiosk.window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const int w = window->width();
        const int h = window->height();
        // Each border point is the second pixel in from its edge: columns run from 0 to w - 1, so
        // 1 and w - 2 match. Opposite corners share a diagonal shape, and the centre comes last to
        // show that the arrow returns.
        const QList<std::pair<QPoint, Qt::CursorShape>> spots{
            {{w - 2, h / 2}, Qt::SizeHorCursor}, {{1, h / 2}, Qt::SizeHorCursor},
            {{w / 2, h - 2}, Qt::SizeVerCursor}, {{w / 2, 1}, Qt::SizeVerCursor},
            {{w - 2, h - 2}, Qt::SizeFDiagCursor}, {{1, 1}, Qt::SizeFDiagCursor},
            {{w - 2, 1}, Qt::SizeBDiagCursor}, {{1, h - 2}, Qt::SizeBDiagCursor},
            {{w / 2, h / 2}, Qt::ArrowCursor}};
        for (const auto &[at, shape] : spots) {
            QTest::mouseMove(window, at);
            QTRY_COMPARE(window->cursor().shape(), shape);
        }

        const QRect before = window->geometry();
        QTest::mousePress(window, Qt::LeftButton, {}, QPoint(w - 2, h / 2));
        // From w - 2 to w + 98 is 100 to the right, so the window grows by 100. The 30 downwards
        // must change nothing, as a side border resizes in one direction.
        QTest::mouseMove(window, QPoint(w + 98, h / 2 + 30));
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(w + 98, h / 2 + 30));
        QTRY_COMPARE(window->geometry(), before.adjusted(0, 0, 100, 0));

        // The left border dragged far to the right: the right edge stays.
        QTest::mousePress(window, Qt::LeftButton, {}, QPoint(1, h / 2));
        QTest::mouseMove(window, QPoint(1000, h / 2));
        QTRY_COMPARE(window->width(), 1024);
        // The left edge has moved since the press, so the old window coordinates now mean another
        // place on the screen. The same screen point is mapped into the moved window, so that the
        // release adds no movement.
        const QPoint pointer = window->mapFromGlobal(before.topLeft() + QPoint(1000, h / 2));
        QTest::mouseRelease(window, Qt::LeftButton, {}, pointer);
        // QRect::right() is left + width - 1. Both sides use it, so the difference is exactly the
        // 100 gained by the first drag.
        QCOMPARE(window->geometry().right(), before.right() + 100);
        QCOMPARE(window->height(), h);

        window->showMaximized();
        QTRY_VERIFY(!kiosk.item("windowBorders")->isEnabled());
    }

    // Calls the window manager directly, so the signals are counted without waiting. With
    // prevention on, close() gives windowClose and no closed; with it off, closed is emitted once.
    void closeInterception()
    {
        Harness kiosk(freePort());
        QVERIFY(kiosk.start());
        DesktopWindowManager &windowManager = kiosk.ui.app()->windowManager();
        QSignalSpy intercepted(&windowManager, &DesktopWindowManager::windowClose);
        QSignalSpy closed(&kiosk.ui, &KioskUi::closed);
        windowManager.close();
        QCOMPARE(intercepted.size(), 1);
        QVERIFY(!kiosk.window()->isVisible());
        QCOMPARE(closed.size(), 0);

        // Without this the window would still be hidden from the first close(), and the last check
        // would prove nothing about the second.
        windowManager.show();

        windowManager.setPreventClose(false);
        windowManager.close();
        QCOMPARE(closed.size(), 1);
        QVERIFY(!kiosk.window()->isVisible());
    }

    // A window manager's close request (QWindow::close()) hides the window;
    // the link, the tray and the host channel go on, and "showMainWindow"
    // brings the window back with the focus.
    void closeRequestHidesAndShowMainWindowBringsItBack()
    {
        ZpcldSimulator daemon;
        QVERIFY(daemon.listen(0));
        QVERIFY(daemon.loadScenarioFile(QStringLiteral(ZPCLD_SIM_SCENARIO_DIR "/demo.json")));
        daemon.setConnected(true);
        Harness kiosk(daemon.port());
        QVERIFY(kiosk.start());
        QVERIFY(QTest::qWaitForWindowExposed(kiosk.window()));
        // Waits for the banner to go, so that its return further down can only come from the state
        // pushed to the hidden window.
        QTRY_VERIFY(!kiosk.item("noConnectionMessage")->isVisible());
        QSignalSpy closed(&kiosk.ui, &KioskUi::closed);

        // QWindow::close() returns false when the close event is not accepted: the window is
        // hidden, but Qt does not close it.
        QVERIFY(!kiosk.window()->close());
        QVERIFY(!kiosk.window()->isVisible());
        QCOMPARE(closed.size(), 0);
        QVERIFY(kiosk.tray.installed);

        // Still linked: a pushed state reaches the hidden window's screen.
        daemon.setConnected(false);
        daemon.pushControllerState();
        QTRY_VERIFY(kiosk.item("noConnectionMessage")->isVisible());
        QCOMPARE(kiosk.text("noConnectionText"), serverFailed);

        QVERIFY(kiosk.channel.handle(QStringLiteral("showMainWindow")).isNull());
        QVERIFY(kiosk.window()->isVisible());
        QTRY_COMPARE(QGuiApplication::focusWindow(), kiosk.window());
        QCOMPARE(closed.size(), 0);
    }

    // A threaded render loop reports its frames from the render thread: the
    // first ones may all be queued before the UI thread sees any of them.
    void firstFrameIsLoggedOnce()
    {
        // Declared before the harness so that messages from the start of the kiosk are captured
        // too.
        LogCapture capture;
        Harness kiosk(freePort());
        QVERIFY(kiosk.start());
        QQuickWindow *window = kiosk.window();
        // Emits the signal by hand from a second thread. For a receiver on the UI thread an
        // automatic connection queues such calls, and wait() runs no event loop there, so all
        // three are pending before the first is handled.
        QThread *renderThread = QThread::create([window] {
            for (int n = 0; n < 3; ++n) {
                emit window->frameSwapped();
            }
        });
        renderThread->start();
        QVERIFY(renderThread->wait(10000));
        delete renderThread;

        // Made after the thread has ended, so it counts frames that are really drawn and not the
        // three emitted by hand.
        QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->update();
        QTRY_VERIFY(!swapped.isEmpty());
        // Hidden and shown again: still the same run.
        window->close();
        kiosk.channel.handle(QStringLiteral("showMainWindow"));
        window->update();
        QTRY_VERIFY(swapped.size() > 1);
        // At least five signals have been sent by now, three by hand and two or more from drawing,
        // and they must leave one record.
        int logged = 0;
        for (const LogRecord &record : capture.records()) {
            logged += record.message == QStringLiteral("[UI] First frame shown") ? 1 : 0;
        }
        QCOMPARE(logged, 1);
    }
};

// Creates a GUI application, which windows and focusWindow() need.
QTEST_MAIN(TestKioskUi)
#include "tst_kiosk_ui.moc"

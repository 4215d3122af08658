/*
 * Drives the desktop tray against a fake backend and checks which calls reach the icon facility.
 * Settings, brightness, visibility and theme changes go in through the tray, and the fake's call
 * log, image and tooltip show what came out; button presses take the other way, emitted by the
 * fake and handled by the tray. The icon depends on the first settings having arrived, and hiding
 * and theme changes finish later through the event loop, so those results are awaited. In each
 * test the backend is declared before the tray and therefore outlives it.
 */
#include "fake_tray_icon_backend.h"
#include "themes/desktop_system_tray.h"
#include "themes/desktop_window_manager.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

class TestDesktopSystemTray : public QObject {
    Q_OBJECT

private slots:
    void choice_data()
    {
        // The platform is stored as int and cast back in choice(), so the enum itself is not
        // needed as a test column type.
        QTest::addColumn<int>("platform");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("image");
        QTest::newRow("windows dark") << int(TrayPlatform::windows) << true << "assets/images/tray-icon-dark.ico";
        QTest::newRow("windows light") << int(TrayPlatform::windows) << false << "assets/images/tray-icon-light.ico";
        QTest::newRow("linux dark") << int(TrayPlatform::linux) << true << "assets/images/tray-icon-linux-dark.png";
        QTest::newRow("linux light") << int(TrayPlatform::linux) << false
                                     << "assets/images/tray-icon-linux-light.png";
    }

    void choice()
    {
        QFETCH(int, platform);
        QFETCH(bool, dark);
        QFETCH(QString, image);
        QCOMPARE(chooseTrayIconPath(UiSettingsModel::defaults(), TrayPlatform(platform), dark), image);
    }

    // Without settings there is no icon to show, so neither a brightness report nor
    // setVisible(true) reaches the backend, and shown() stays false.
    void nothingBeforeTheFirstSettings()
    {
        FakeTrayIconBackend backend;
        DesktopSystemTray tray(backend, TrayTheme{});
        tray.didChangePlatformBrightness(Brightness::light);
        tray.setVisible(false);
        tray.setVisible(true);
        QVERIFY(backend.calls.isEmpty());
        QVERIFY(!tray.shown());
    }

    void firstSettingsInstallTheIcon()
    {
        FakeTrayIconBackend backend;
        // The theme holds the platform, a function that says whether the icon should be dark, and
        // one that starts watching for changes. This function ignores the brightness passed in and
        // answers true, which selects the dark image; nothing is watched.
        DesktopSystemTray tray(backend, TrayTheme{TrayPlatform::windows, [](Brightness) { return true; }, {}});
        UiSettingsModel settings;
        settings.kioskAppName = QStringLiteral("Acme Store");
        tray.setUiSettings(settings, QStringLiteral("Show"));
        QCOMPARE(backend.calls, QStringList{QStringLiteral("install assets/images/tray-icon-dark.ico")});
        QCOMPARE(backend.tooltip, QStringLiteral("Acme Store"));
        QVERIFY(tray.shown());
        QCOMPARE(tray.showLabel(), QStringLiteral("Show"));
    }

    void equalSettingsDoNotTouchTheIcon()
    {
        FakeTrayIconBackend backend;
        DesktopSystemTray tray(backend, TrayTheme{});
        tray.setUiSettings(UiSettingsModel::defaults(), QStringLiteral("Show"));
        backend.calls.clear();
        // The settings are equal and just the label differs, which is no reason to call the
        // backend.
        tray.setUiSettings(UiSettingsModel::defaults(), QStringLiteral("Anzeigen"));
        QVERIFY(backend.calls.isEmpty());
    }

    void hidingRemovesAfterZeroDelayAndShowingReinstalls()
    {
        FakeTrayIconBackend backend;
        DesktopSystemTray tray(backend, TrayTheme{});
        tray.didChangePlatformBrightness(Brightness::light);
        tray.setUiSettings(UiSettingsModel::defaults(), QStringLiteral("Show"));
        backend.calls.clear();

        tray.setVisible(false);
        QVERIFY(!tray.shown());
        // shown() changes at once, but the removal needs a turn of the event loop, so the log is
        // still empty at this point.
        QVERIFY(backend.calls.isEmpty()); // removed after a zero delay
        QTRY_COMPARE(backend.calls, QStringList{QStringLiteral("remove")});

        tray.setVisible(true);
        // The light image follows from the brightness reported before the first settings: it is
        // remembered although no icon existed then, and it survives hiding.
        QCOMPARE(backend.calls.last(), QStringLiteral("install assets/images/tray-icon-linux-light.png"));
        QCOMPARE(backend.tooltip, QStringLiteral("Zephrin Kiosk"));
    }

    void hideAndShowBeforeTheDelayKeepsTheIcon()
    {
        FakeTrayIconBackend backend;
        DesktopSystemTray tray(backend, TrayTheme{});
        tray.setUiSettings(UiSettingsModel::defaults(), QStringLiteral("Show"));
        tray.setVisible(false);
        tray.setVisible(true);
        // Lets the event loop run, so that a removal still waiting from setVisible(false) would
        // take effect before the checks.
        QTest::qWait(10);
        QVERIFY(backend.installed);
        QVERIFY(tray.shown());
    }

    // Without a brightness report the default theme starts with the dark Linux image. Reporting
    // dark leads to the same path and no call, while light leads to another path and one setImage,
    // not a new install.
    void brightnessChangesReplaceTheImageOnlyWhenItDiffers()
    {
        FakeTrayIconBackend backend;
        DesktopSystemTray tray(backend, TrayTheme{});
        tray.setUiSettings(UiSettingsModel::defaults(), QStringLiteral("Show"));
        QCOMPARE(backend.image, QStringLiteral("assets/images/tray-icon-linux-dark.png"));
        backend.calls.clear();
        tray.didChangePlatformBrightness(Brightness::dark);
        QVERIFY(backend.calls.isEmpty());
        tray.didChangePlatformBrightness(Brightness::light);
        QCOMPARE(backend.calls, QStringList{QStringLiteral("setImage assets/images/tray-icon-linux-light.png")});
    }

    // No settings are given here: the button signals are handled even before an icon has been
    // installed.
    void leftPressShowsTheWindowRightPressAsksForTheMenu()
    {
        FakeTrayIconBackend backend;
        QWindow window;
        DesktopWindowManager windowManager(&window);
        DesktopSystemTray tray(backend, TrayTheme{});
        tray.setWindowManager(&windowManager);
        emit backend.leftButtonPressed();
        QVERIFY(window.isVisible());
        emit backend.rightButtonPressed();
        QCOMPARE(backend.calls, QStringList{QStringLiteral("menu")});
    }

    void themeChangeUpdatesAtOnceAndAgainASecondLater()
    {
        FakeTrayIconBackend backend;
        bool dark = true;
        std::function<void()> themeChanged;
        QPointer<QObject> watch;
        TrayTheme theme{TrayPlatform::windows, [&dark](Brightness) { return dark; },
                        [&themeChanged, &watch](std::function<void()> changed) {
                            // Keeps the callback so that the test can report a theme change
                            // itself.
                            themeChanged = std::move(changed);
                            TrayTheme::Watches watches;
                            watches.push_back(std::make_unique<QObject>());
                            // The QPointer does not own the object and turns null when it is
                            // destroyed, which later shows that dispose() has released the
                            // watches.
                            watch = watches.back().get();
                            return watches;
                        }};
        DesktopSystemTray tray(backend, std::move(theme));
        tray.setUiSettings(UiSettingsModel::defaults(), QStringLiteral("Show"));
        QCOMPARE(backend.image, QStringLiteral("assets/images/tray-icon-dark.ico"));

        // The taskbar takes the new theme only after the change is reported.
        themeChanged();
        // The flag changes after the report, so the immediate update still read dark and kept the
        // old image. Only the second update, about a second later, can pick up the light one; the
        // 3000 ms limit leaves room for it.
        dark = false;
        QCOMPARE(backend.image, QStringLiteral("assets/images/tray-icon-dark.ico"));
        QTRY_COMPARE_WITH_TIMEOUT(backend.image, QStringLiteral("assets/images/tray-icon-light.ico"), 3000);

        QVERIFY(watch);
        tray.dispose();
        QVERIFY(!watch);
    }

    void disposeRemovesTheIconAndStopsListening()
    {
        FakeTrayIconBackend backend;
        DesktopSystemTray tray(backend, TrayTheme{});
        tray.setUiSettings(UiSettingsModel::defaults(), QStringLiteral("Show"));
        tray.dispose();
        QVERIFY(!backend.installed);
        // Clears the log that dispose() may have added to, so that anything found afterwards comes
        // from the button press.
        backend.calls.clear();
        emit backend.rightButtonPressed();
        QVERIFY(backend.calls.isEmpty());
    }
};

// A GUI application is needed because one of the tests shows a real QWindow.
QTEST_MAIN(TestDesktopSystemTray)
#include "tst_desktop_system_tray.moc"

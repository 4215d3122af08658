/*
 * Checks which line the restart modal shows, whether it may be closed, and when a countdown asks
 * the server to restart. The Fixture controls the clock, the program list and a counter of close
 * calls: advance() moves the clock, and tick() evaluates it as the timer would. Two countdowns are
 * told apart. The deadline countdown is -1 after a soft deadline and runs from 120 after a forced
 * one, while the idle countdown runs when no program is open. Later statuses arrive through the
 * fake server's onReboot signal.
 */
#include "fake_running_applications_channel.h"
#include "fake_server_api.h"
#include "restart_status_fixture.h"
#include "screens/desktop_home/restart/desktop_reboot_modal_state.h"
#include "services/desktop_running_applications_service.h"
#include "themes/desktop_window_manager.h"

#include <QCoro/QCoroTask>

#include <QSignalSpy>
#include <QTest>
#include <QWindow>

using namespace std::chrono_literals;
using namespace restart_fixture;

namespace {

// Expected lines use the same formatter as the modal, so they hold in any time zone;
// deadlineFormat() checks the format itself.
QString at(qint64 seconds)
{
    return formatRebootDeadline(seconds);
}

} // namespace

// A modal with a controllable clock and running-programs list; ticks are
// driven by hand so the 120-second countdowns run at once.
class Fixture {
public:
    FakeServerApi api;
    FakeRunningApplicationsChannel channel;
    // The settings file does not exist, so no program is hidden, and the hour-long interval keeps
    // repeated listings out of the tests.
    DesktopRunningApplicationsService service{channel, QStringLiteral("/nonexistent/settings.ini"), 1h};
    QWindow window;
    DesktopWindowManager windowManager{&window};
    qint64 nowMs = startSeconds * 1000;
    // The modal does not close itself but calls its owner back; this counts those calls.
    int closeCalls = 0;
    std::unique_ptr<DesktopRebootModalState> modal;

    explicit Fixture(RebootStatus initial, bool programsRunning = true)
    {
        // The first status is placed in the server before the modal is built, as no onReboot
        // signal announces it.
        api.rebootStatus = initial;
        if (programsRunning) {
            // One open program keeps the idle countdown from starting, so that tests of deadlines
            // see nothing else.
            channel.entries = {FakeRunningApplicationsChannel::entry(1, QStringLiteral("Editor"))};
        }
        DesktopRebootModalState::Options options{[this] { return nowMs; }, 1h};
        modal = std::make_unique<DesktopRebootModalState>(api, service, &windowManager, [this] { ++closeCalls; }, options);
        // Delivers what construction left in the event queue before the test looks at the modal.
        QCoreApplication::processEvents();
    }
    void advance(qint64 seconds) { nowMs += seconds * 1000; }
    void tick(int times = 1)
    {
        // Countdowns count these calls and not the clock: tick(118) lowers a countdown by 118
        // although nowMs stays the same.
        for (int i = 0; i < times; ++i) {
            modal->updateDeadline();
        }
    }
};

class TestDesktopRebootModalState : public QObject {
    Q_OBJECT

private slots:
    void deadlineLineBeforeAnyDeadlinePasses_data()
    {
        QTest::addColumn<qint64>("soft");
        QTest::addColumn<qint64>("forced");
        QTest::addColumn<QString>("line");
        const qint64 soon = startSeconds + 600;
        const qint64 later = startSeconds + 3600;
        QTest::newRow("no deadlines") << none << none << QString();
        QTest::newRow("soft only") << soon << none << "Admin requests that you restart the device by " + at(soon);
        QTest::newRow("forced only") << none << soon << "The device will restart at " + at(soon);
        // The earlier deadline decides the line, even when it is the forced one.
        QTest::newRow("forced before soft") << later << soon << "The device will restart at " + at(soon);
        QTest::newRow("soft before forced") << soon << later
                                            << "Admin requests that you restart the device by " + at(soon);
        // On a tie the forced deadline wins, since the restart will then happen anyway.
        QTest::newRow("equal") << soon << soon << "The device will restart at " + at(soon);
    }
    void deadlineLineBeforeAnyDeadlinePasses()
    {
        QFETCH(qint64, soft);
        QFETCH(qint64, forced);
        QFETCH(QString, line);
        Fixture f(status(soft, forced));
        // The clock stands still, so repeated ticks must neither start a countdown nor send a
        // request.
        f.tick(3);
        QCOMPARE(f.modal->deadlineLine(), line);
        QVERIFY(f.modal->closable());
        QCOMPARE(f.modal->deadlineCountdown(), std::nullopt);
        QCOMPARE(f.api.rebootRequests, 0);
    }

    void deadlineFormat()
    {
        // The time is built as local time because the formatter prints local time; the result is
        // then the same in every zone. The milliseconds are part of the format, although deadlines
        // are whole seconds.
        const QDateTime local(QDate(2025, 3, 7), QTime(17, 30, 0), Qt::LocalTime);
        QCOMPARE(formatRebootDeadline(local.toSecsSinceEpoch()), QStringLiteral("2025-03-07 17:30:00.000"));
    }

    void softDeadlinePassed_data()
    {
        QTest::addColumn<qint64>("forced");
        QTest::addColumn<QString>("line");
        QTest::newRow("forced later") << startSeconds + 3600 << "The device will restart at " + at(startSeconds + 3600);
        QTest::newRow("no forced") << none << QStringLiteral("The device now needs to be restarted");
    }
    void softDeadlinePassed()
    {
        QFETCH(qint64, forced);
        QFETCH(QString, line);
        Fixture f(status(startSeconds - 10, forced));
        // Hidden first, so that being visible later shows that the tick brought the window
        // forward.
        f.window.hide();
        // No tick has run yet: closable() compares the deadline with the clock itself and does not
        // wait for the countdown to be set.
        QVERIFY(!f.modal->closable());
        f.tick();
        QCOMPARE(f.modal->deadlineCountdown(), std::optional<int>(-1));
        QCOMPARE(f.modal->deadlineLine(), line);
        QVERIFY(f.window.isVisible()); // brought forward
        // -1 is a marker and not a number to count down from. Even 200 more ticks leave it alone
        // and send no request, as a soft deadline never forces a restart.
        f.tick(200);
        QCOMPARE(f.modal->deadlineCountdown(), std::optional<int>(-1));
        QCOMPARE(f.api.rebootRequests, 0);

        // requestClose() checks closable() itself, so the owner is not called.
        f.modal->requestClose();
        QCOMPARE(f.closeCalls, 0);
    }

    void forcedDeadlineCountsDownThenStarts()
    {
        Fixture f(status(none, startSeconds + 5));
        f.tick();
        QCOMPARE(f.modal->deadlineLine(), "The device will restart at " + at(startSeconds + 5));
        f.window.hide();
        // The clock is now one second past the forced deadline. The line and closable() change at
        // once, but the countdown starts only with the next tick.
        f.advance(6);
        QVERIFY(!f.modal->closable());
        QCOMPARE(f.modal->deadlineLine(), QStringLiteral("The device will restart now"));
        f.tick();
        QVERIFY(f.window.isVisible());
        QCOMPARE(f.modal->deadlineCountdown(), std::optional<int>(120));
        QCOMPARE(f.modal->deadlineLine(), QStringLiteral("Installation will begin automatically in 120 second(s)"));
        // The first tick set 120, so 118 more leave 2. One more leaves 1, and the one after that
        // sends the request: 121 ticks after the deadline in all.
        f.tick(118);
        QCOMPARE(f.modal->deadlineLine(), QStringLiteral("Installation will begin automatically in 2 second(s)"));
        QCOMPARE(f.api.rebootRequests, 0);
        f.tick();
        QCOMPARE(f.modal->deadlineLine(), QStringLiteral("Installation will begin automatically in 1 second(s)"));
        f.tick();
        QVERIFY(f.modal->rebooting());
        QCOMPARE(f.api.rebootRequests, 1);
        // Ticks after the start must not send a second request.
        f.tick(5); // nothing more once installing
        QCOMPARE(f.api.rebootRequests, 1);
        QVERIFY(!f.modal->closable());
    }

    void softThenForcedDeadline()
    {
        Fixture f(status(startSeconds - 1, startSeconds + 3));
        f.tick();
        QCOMPARE(f.modal->deadlineCountdown(), std::optional<int>(-1));
        // The clock goes from three seconds before the forced deadline to one second past it. The
        // -1 left by the soft deadline has to be replaced by a full 120 and not kept as a running
        // countdown.
        f.advance(4);
        f.tick();
        QCOMPARE(f.modal->deadlineCountdown(), std::optional<int>(120));
        f.tick();
        QCOMPARE(f.modal->deadlineCountdown(), std::optional<int>(119));
    }

    void idleCountdownStartsInstallation()
    {
        Fixture f(status(none, none), false);
        // This listener is the test's own and has to be matched by the removeListener() at the
        // end.
        f.service.addListener(); // one listing: empty
        QCoreApplication::processEvents();
        QVERIFY(f.modal->noRunningApplications());
        f.tick();
        QCOMPARE(f.modal->deadlineLine(), QStringLiteral("Installation will begin automatically in 120 second(s)"));
        // An idle countdown alone does not lock the modal; only a passed deadline or a started
        // installation does.
        QVERIFY(f.modal->closable());
        // Minimized during the countdown, to show that the ticks bring the window back. 120 less
        // 119 ticks leaves 1.
        f.window.showMinimized();
        f.tick(119);
        QCOMPARE(f.modal->idleCountdown(), std::optional<int>(1));
        QVERIFY(!f.window.windowStates().testFlag(Qt::WindowMinimized));
        QCOMPARE(f.api.rebootRequests, 0);
        f.tick();
        QCOMPARE(f.api.rebootRequests, 1);
        QVERIFY(f.modal->rebooting());
        f.service.removeListener();
    }

    void programShowingUpEndsIdleCountdown()
    {
        Fixture f(status(none, none), false);
        // The service's signal is emitted directly, so the program list changes at an exact point
        // between two ticks.
        emit f.service.applicationsChanged({});
        // The first tick sets 120 and the other nine lower it to 111.
        f.tick(10);
        QCOMPARE(f.modal->idleCountdown(), std::optional<int>(111));
        emit f.service.applicationsChanged({RunningApplication{1, QStringLiteral("Editor"), {}, {}}});
        f.tick();
        QCOMPARE(f.modal->idleCountdown(), std::nullopt);
        QCOMPARE(f.modal->deadlineLine(), QString());

        // Being idle again starts a new countdown at 120; the earlier 111 is not taken up again.
        emit f.service.applicationsChanged({});
        f.tick();
        QCOMPARE(f.modal->idleCountdown(), std::optional<int>(120));
        // After a failed listing it is unknown whether programs are open, so the countdown must
        // end as if one were.
        emit f.service.applicationsFailed(QStringLiteral("host gone"));
        f.tick();
        QCOMPARE(f.modal->idleCountdown(), std::nullopt);
    }

    void noIdleCountdownWithoutRestartNeeded()
    {
        // The empty list would start the idle countdown, but the status says that no restart is
        // needed.
        Fixture f(status(none, none, false), false);
        emit f.service.applicationsChanged({});
        f.tick(3);
        QCOMPARE(f.modal->idleCountdown(), std::nullopt);
    }

    void forcedDeadlineDuringIdleCountdownContinuesFromIt()
    {
        Fixture f(status(none, startSeconds + 100), false);
        emit f.service.applicationsChanged({});
        f.tick(64); // 120, 119, ... 57
        QCOMPARE(f.modal->idleCountdown(), std::optional<int>(57));
        // Ticks do not move the clock, so the deadline 100 seconds ahead passes only here.
        f.advance(101);
        f.tick();
        QCOMPARE(f.modal->idleCountdown(), std::nullopt);
        // The count moves from the idle to the deadline countdown and goes on from 57 to 56.
        // Starting again at 120 would give more time because a deadline had passed.
        QCOMPARE(f.modal->deadlineCountdown(), std::optional<int>(56));
        QCOMPARE(f.modal->deadlineLine(), QStringLiteral("Installation will begin automatically in 56 second(s)"));
        // 56 less 55 leaves 1, so no request is sent until the next tick.
        f.tick(55);
        QCOMPARE(f.api.rebootRequests, 0);
        f.tick();
        QCOMPARE(f.api.rebootRequests, 1);
    }

    void idleCountdownAfterSoftDeadlineMarksIt()
    {
        Fixture f(status(startSeconds - 1, none), false);
        emit f.service.applicationsChanged({});
        f.tick();
        QCOMPARE(f.modal->deadlineCountdown(), std::optional<int>(-1));
        QCOMPARE(f.modal->idleCountdown(), std::optional<int>(120));
        // Both countdowns are set, and the line shows the idle one because it is the one that
        // leads to the restart. The passed soft deadline still locks the modal.
        QCOMPARE(f.modal->deadlineLine(), QStringLiteral("Installation will begin automatically in 120 second(s)"));
        QVERIFY(!f.modal->closable());
    }

    void newStatusWithoutPassedDeadlineClearsCountdown()
    {
        Fixture f(status(startSeconds - 1, none));
        f.tick();
        QCOMPARE(f.modal->deadlineCountdown(), std::optional<int>(-1));
        QVERIFY(!f.modal->closable());
        // The signal alone clears the marker and unlocks the modal, without a tick in between.
        emit f.api.onReboot(status(startSeconds + 600, none));
        QCOMPARE(f.modal->deadlineCountdown(), std::nullopt);
        QVERIFY(f.modal->closable());
        f.modal->requestClose();
        QCOMPARE(f.closeCalls, 1);

        // A status that still has a passed deadline keeps the countdown.
        Fixture g(status(none, startSeconds - 1));
        // Three ticks give 120, 119 and 118. The repeated status must keep 118, or a server that
        // sends its status often would put off the restart again and again.
        g.tick(3);
        emit g.api.onReboot(status(none, startSeconds - 1, true));
        QCOMPARE(g.modal->deadlineCountdown(), std::optional<int>(118));
    }

    void startInstallationShowsServerTexts()
    {
        Fixture f(status(none, none));
        QVERIFY(f.modal->closable());
        f.modal->startReboot();
        QCoreApplication::processEvents();
        QCOMPARE(f.api.rebootRequests, 1);
        QVERIFY(f.modal->rebooting());
        QVERIFY(!f.modal->closable());
        // Progress reads 0 until the server reports a value.
        QCOMPARE(f.modal->progress(), 0.0);
        RebootStatus installing = status(none, none);
        installing.statusText = QStringLiteral("Installing updates");
        installing.messageDetail = QStringLiteral("Step 2 of 3");
        installing.progress = 0.4;
        emit f.api.onReboot(installing);
        QCOMPARE(f.modal->statusText(), QStringLiteral("Installing updates"));
        QCOMPARE(f.modal->messageDetail(), QStringLiteral("Step 2 of 3"));
        QCOMPARE(f.modal->progress(), 0.4);
    }

    void timerDrivesTheTicks()
    {
        // Built without the Fixture, because a real timer with a 1 ms interval is needed here. The
        // modal also gets no window manager and an empty close callback, and has to work without
        // them.
        FakeServerApi api;
        api.rebootStatus = status(none, startSeconds - 1);
        FakeRunningApplicationsChannel channel;
        channel.entries = {FakeRunningApplicationsChannel::entry(1, QStringLiteral("Editor"))};
        DesktopRunningApplicationsService service(channel, QString(), 1h);
        qint64 now = startSeconds * 1000;
        DesktopRebootModalState modal(api, service, nullptr, {}, {[&now] { return now; }, 1ms});
        // The clock stands one second past the forced deadline, so about 121 timer ticks lead to
        // the request, well within the default wait of QTRY_COMPARE.
        QTRY_COMPARE(api.rebootRequests, 1);
        QVERIFY(modal.rebooting());
        QVERIFY(service.isPolling());
    }

    void listeningEndsWithTheModal()
    {
        auto f = std::make_unique<Fixture>(status(none, none));
        QVERIFY(f->service.isPolling());
        // Destroying the modal has to end its listening right away; otherwise the service would go
        // on polling for nobody.
        f->modal.reset();
        QVERIFY(!f->service.isPolling());
    }
};

QTEST_MAIN(TestDesktopRebootModalState)
#include "tst_desktop_reboot_modal_state.moc"

/*
 * Runs a RestartReminder against hooks that only record, and checks which statuses it passes on
 * and when it asks for the modal. A test sets the reminder up first, then feeds it statuses,
 * either directly or through a fake server API, and compares the recorded lists with what was fed.
 * The hooks are declared before the reminder, which is given their address and so must go first.
 */
#include "fake_server_api.h"
#include "restart_status_fixture.h"
#include "screens/desktop_home/home_session_hooks.h"
#include "screens/desktop_home/restart/restart_reminder.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using namespace restart_fixture;

namespace {

// Seconds after the start, or no deadline.
qint64 deadline(qint64 afterStart)
{
    // The marker for no deadline is passed through unshifted; adding the start to it would turn it
    // into an ordinary time. With 600 the result is startSeconds + 600.
    return afterStart == none ? none : startSeconds + afterStart;
}

} // namespace

// Session hooks that record the statuses told and the modal's openings; the
// user closes the modal by clearing `shown`.
class RecordingHooks : public HomeSessionHooks {
public:
    QList<RebootStatus> applied;
    QList<RebootStatus> opened;
    bool shown = false;

    void applyRebootStatus(const RebootStatus &status) override { applied.append(status); }
    // Setting the flag here is what lets a second deadline check find the modal open; without it
    // each check past a deadline would record another opening.
    void openRestartModal(const RebootStatus &status) override
    {
        opened.append(status);
        shown = true;
    }
    bool isRestartModalShown() const override { return shown; }
};

// The restart reminder on a clock the test sets; checks are run by hand.
class TestRestartReminder : public QObject {
    Q_OBJECT

private slots:
    void deadlineCheckOpensTheModal_data();
    void deadlineCheckOpensTheModal();
    void everyStatusIsToldAndOnlyChangesAnnounced();
    void followsTheStatusReadThenTheEvents();
};

// soft and forced are seconds after the start, elapsed is where the clock stands. The rows lie one
// second to either side of a deadline, and a forced deadline passed at 61 opens the modal although
// the soft one at 600 is still ahead.
void TestRestartReminder::deadlineCheckOpensTheModal_data()
{
    QTest::addColumn<qint64>("soft");
    QTest::addColumn<qint64>("forced");
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<bool>("modalShown");
    QTest::addColumn<bool>("opens");
    QTest::newRow("before the soft deadline") << qint64(600) << none << qint64(599) << false << false;
    QTest::newRow("past the soft deadline") << qint64(600) << none << qint64(601) << false << true;
    QTest::newRow("past the forced deadline only") << none << qint64(60) << qint64(61) << false << true;
    QTest::newRow("past the forced, before the soft") << qint64(600) << qint64(60) << qint64(61) << false << true;
    QTest::newRow("no deadline") << none << none << qint64(10'000'000) << false << false;
    QTest::newRow("past, modal already shown") << qint64(600) << none << qint64(601) << true << false;
}

void TestRestartReminder::deadlineCheckOpensTheModal()
{
    QFETCH(qint64, soft);
    QFETCH(qint64, forced);
    QFETCH(qint64, elapsed);
    QFETCH(bool, modalShown);
    QFETCH(bool, opens);
    RecordingHooks hooks;
    hooks.shown = modalShown;
    // The clock counts milliseconds and the deadlines seconds. With elapsed 601 it stands at
    // (startSeconds + 601) * 1000, one second past a deadline of 600, and does not move during the
    // test.
    const qint64 nowMs = (startSeconds + elapsed) * 1000;
    RestartReminder reminder;
    reminder.setUp(&hooks, 1h, [nowMs] { return nowMs; });
    const RebootStatus last = status(deadline(soft), deadline(forced));
    // The status without deadlines comes first so that the check has to work on the latest one,
    // which is then expected as the opened status.
    reminder.applyStatus(status(none, none));
    reminder.applyStatus(last);

    reminder.checkDeadline();
    QCOMPARE(hooks.opened.size(), opens ? 1 : 0);
    if (opens) {
        QCOMPARE(hooks.opened.first(), last);
        // Shown: the next check leaves it; closed: the next check opens it again.
        reminder.checkDeadline();
        QCOMPARE(hooks.opened.size(), 1);
        hooks.shown = false;
        reminder.checkDeadline();
        QCOMPARE(hooks.opened.size(), 2);
    }
}

// The session features hear every status; the views only a change.
void TestRestartReminder::everyStatusIsToldAndOnlyChangesAnnounced()
{
    RecordingHooks hooks;
    RestartReminder reminder;
    reminder.setUp(&hooks, 1h, {});
    QSignalSpy changed(&reminder, &RestartReminder::statusChanged);
    const RebootStatus required = status(deadline(600), none);
    const RebootStatus done = status(none, none, false);

    reminder.applyStatus(required);
    reminder.applyStatus(required);
    QCOMPARE(changed.size(), 1);
    QVERIFY(reminder.restartRequired());
    reminder.applyStatus(done);
    QCOMPARE(changed.size(), 2);
    QVERIFY(!reminder.restartRequired());
    QCOMPARE(hooks.applied, (QList<RebootStatus>{required, required, done}));

    // Asked for directly, the modal opens with the current status even though that one no longer
    // requires a restart.
    reminder.openModal();
    QCOMPARE(hooks.opened, QList<RebootStatus>{done});
}

// The status read arrives through the event loop, so the test waits for it before sending an
// event; the event is handled within the emit and can be compared at once.
void TestRestartReminder::followsTheStatusReadThenTheEvents()
{
    FakeServerApi api;
    api.rebootStatus = status(deadline(600), none);
    RecordingHooks hooks;
    RestartReminder reminder;
    reminder.setUp(&hooks, 1h, {});
    QSignalSpy changed(&reminder, &RestartReminder::statusChanged);

    reminder.followStatus(&api);
    QTRY_COMPARE(changed.size(), 1);
    QCOMPARE(reminder.status(), api.rebootStatus);
    const RebootStatus later = status(deadline(600), deadline(900));
    emit api.onReboot(later);
    QCOMPARE(reminder.status(), later);
    QCOMPARE(hooks.applied, (QList<RebootStatus>{api.rebootStatus, later}));
}

QTEST_GUILESS_MAIN(TestRestartReminder)
#include "tst_restart_reminder.moc"

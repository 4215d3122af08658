/*
 * Drives the user notifications controller against in-memory fakes: a test sets what the fake
 * server answers, runs an update, and checks which entries the controller holds and which toasts
 * were shown or cancelled. Opening a toast leads to a fake dialog that waits until the test emits
 * closeAll, after which the acknowledgement goes out. The clock is injected and fixed, so expiry
 * does not depend on the day of the run. Each test builds its own Fixture, so no state carries
 * over between them.
 */
#include "fake_local_notifications_service.h"
#include "fake_server_api.h"
#include "log_capture.h"
#include "screens/desktop_home/notifications/notification_dialogs.h"
#include "screens/desktop_home/notifications/user_notifications_controller.h"
#include "services/platform/fakes/fake_kiosk_platform_service.h"
#include "themes/desktop_window_manager.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

namespace {

// Whole seconds in UTC, so the ISO text written by message() keeps the exact instant and does not
// depend on the local time zone.
const QDateTime now = QDateTime(QDate(2026, 1, 10), QTime(12, 0), Qt::UTC);

// The payload travels as JSON text inside the message, so the controller's own parsing is
// exercised too. Passing std::nullopt leaves the expires_at key out altogether instead of writing
// an empty value.
UserNotificationMessage message(qint64 id, const QString &title, std::optional<QDateTime> expiresAt = now.addDays(1),
                                const QString &url = {}, const QString &urlLabel = {})
{
    QJsonObject object{{QStringLiteral("title"), title},
                       {QStringLiteral("body"), title + QStringLiteral(" body")},
                       {QStringLiteral("author"), QStringLiteral("IT")}};
    if (expiresAt) {
        object.insert(QStringLiteral("expires_at"), expiresAt->toString(Qt::ISODate));
    }
    // The label is written only along with a URL; a label passed without one has no effect.
    if (!url.isEmpty()) {
        object.insert(QStringLiteral("url"), url);
        object.insert(QStringLiteral("url_label"), urlLabel);
    }
    return {id, QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact))};
}

GetUserNotificationsResponse answer(QList<UserNotificationMessage> messages)
{
    GetUserNotificationsResponse response;
    response.notifications = std::move(messages);
    return response;
}

// Keeps the order of the entries, so comparing the result checks the order as well as the content.
QList<qint64> ids(const QList<UserNotificationsController::Entry> &entries)
{
    QList<qint64> result;
    for (const auto &entry : entries) {
        result.append(entry.first);
    }
    return result;
}

} // namespace

// Dialogs that stay open until the test closes them.
class FakeNotificationDialogs : public QObject, public NotificationDialogs {
    Q_OBJECT

public:
    QList<NotificationModel> opened;

    // A QCoro task runs at once up to its first suspension, so the notification is already in
    // `opened` when the call returns. One closeAll resumes every dialog waiting at that moment; an
    // emission with no dialog waiting is lost.
    QCoro::Task<> showNotification(QPointer<QObject>, NotificationModel notification) override
    {
        opened.append(notification);
        emit dialogOpened();
        co_await qCoro(this, &FakeNotificationDialogs::closeAll);
    }

signals:
    void dialogOpened();
    void closeAll();
};

// Member order matters here: the controller is declared last because it is built from the members
// above it, and so it is destroyed before them.
class Fixture {
public:
    FakeServerApi api;
    FakeKioskPlatformService platform;
    FakeLocalNotificationsService toasts;
    FakeNotificationDialogs dialogs;
    QWindow window;
    DesktopWindowManager windowManager{&window};
    int rebootModalRequests = 0;
    bool closeWindowAfterDialog = false;
    // The callbacks read the fixture's fields when they are called, so a test may set
    // closeWindowAfterDialog after construction.
    UserNotificationsController controller{
        api, platform, toasts, dialogs, &windowManager,
        {[this] { ++rebootModalRequests; }, [this] { return closeWindowAfterDialog; }},
        [] { return now; }};

    // Waits for the initialisation to end, so the user name and the toast handler are in place
    // before a test body starts.
    Fixture() { QCoro::waitFor(controller.initLocalNotifications()); }
    void update()
    {
        // The spy must exist before the update starts. The wait is skipped when the update has
        // already ended, because QSignalSpy::wait() needs a new emission and would otherwise run
        // into its 2 s limit.
        QSignalSpy finished(&controller, &UserNotificationsController::updatesFinished);
        controller.startUpdateUserNotifications();
        if (controller.updateRunning()) {
            // A failed QVERIFY returns only from this helper; the test is marked as failed, but
            // its body carries on.
            QVERIFY(finished.wait(2000));
        }
    }
};

class TestUserNotificationsController : public QObject {
    Q_OBJECT

private slots:
    void initReadsUserAndInstallsHandler()
    {
        Fixture f;
        QCOMPARE(f.controller.acknowledgingUser(), QStringLiteral("alice"));
        QVERIFY(f.toasts.handler);
    }

    void updateShowsToastsInOrder()
    {
        Fixture f;
        // The ids come in descending order to show that the server's order is kept and not
        // replaced by sorting on the id.
        f.api.notifications = answer({message(5, QStringLiteral("five")), message(3, QStringLiteral("three"))});
        f.update();
        QCOMPARE(f.api.notificationFetches, QStringList{"alice"});
        QCOMPARE(ids(f.controller.notificationsById()), (QList<qint64>{5, 3}));
        QCOMPARE(f.toasts.showCalls, (QList<int>{5, 3}));
        QCOMPARE(f.toasts.shown.value(5), std::make_pair(QStringLiteral("IT"), QStringLiteral("five body")));

        f.update(); // still shown: no new toast
        QCOMPARE(f.toasts.showCalls, (QList<int>{5, 3}));
    }

    void laterMessageWithSameIdReplacesEarlier()
    {
        Fixture f;
        // The repeated id takes its content from the last message but its place from the first: 5,
        // 6, 5 gives 5, 6 with the title "new".
        f.api.notifications = answer({message(5, QStringLiteral("old")), message(6, QStringLiteral("six")),
                                      message(5, QStringLiteral("new"))});
        f.update();
        QCOMPARE(ids(f.controller.notificationsById()), (QList<qint64>{5, 6}));
        QCOMPARE(f.controller.notificationsById().first().second.title, QStringLiteral("new"));
    }

    void expiredNotificationsAreDiscarded()
    {
        LogCapture log;
        Fixture f;
        // One second on either side of the fixed clock: now - 1 s is dropped and now + 1 s is
        // kept. A message without an expiry is dropped as well.
        f.api.notifications = answer({message(1, QStringLiteral("past"), now.addSecs(-1)),
                                      message(2, QStringLiteral("no expiry"), std::nullopt),
                                      message(3, QStringLiteral("future"), now.addSecs(1))});
        f.update();
        QCOMPARE(ids(f.controller.notificationsById()), QList<qint64>{3});
        QCOMPARE(f.toasts.showCalls, QList<int>{3});
        QVERIFY(log.containsPrefix(LogLevel::Info,
                                   QStringLiteral("[Desktop Home Screen] Discarding expired notification ")));
    }

    void toastsOfVanishedNotificationsAreCancelledButNotTheRestartToast()
    {
        Fixture f;
        // This id is the largest 32-bit int. Neither it nor 8 is in the server's answer, yet only
        // 8 may be cancelled.
        f.toasts.shown.insert(2147483647, {QStringLiteral("restart"), QString()});
        f.toasts.shown.insert(8, {QStringLiteral("IT"), QStringLiteral("gone")});
        f.api.notifications = answer({message(9, QStringLiteral("nine"))});
        f.update();
        QCOMPARE(f.toasts.cancelled, QList<int>{8});
        QVERIFY(f.toasts.shown.contains(2147483647));
        QCOMPARE(f.toasts.showCalls, QList<int>{9});
    }

    void twoAnnouncementsDuringOneFetchCauseOneMoreFetch()
    {
        Fixture f;
        // Holding the answer keeps the first fetch pending while the further requests come in.
        f.api.holdNotificationAnswers = true;
        QSignalSpy finished(&f.controller, &UserNotificationsController::updatesFinished);
        f.controller.startUpdateUserNotifications();
        QTRY_COMPARE(f.api.notificationFetches.size(), 1);
        QVERIFY(f.controller.updateRunning());
        // Both calls only mark that another round is wanted, so they merge into a single extra
        // fetch.
        f.controller.startUpdateUserNotifications();
        f.controller.startUpdateUserNotifications();
        QVERIFY(f.controller.updateRequested());
        f.api.release();
        QTRY_COMPARE(f.api.notificationFetches.size(), 2);
        // The second fetch is held too and needs its own release. updatesFinished is emitted once
        // for the whole run, not once per fetch.
        f.api.release();
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(f.api.notificationFetches.size(), 2);
        QVERIFY(!f.controller.updateRunning());
        QVERIFY(!f.controller.updateRequested());
    }

    void timeoutsAreRetriedOtherErrorsEndTheUpdate()
    {
        LogCapture log;
        Fixture f;
        f.api.notifications = answer({message(1, QStringLiteral("one"))});
        f.update();
        // The queued answers are used up before the fake falls back to `notifications`. The fetch
        // count is therefore 1 from the first update, 2 timeouts and 1 success, which makes 4.
        f.api.notificationAnswers = {[]() -> GetUserNotificationsResponse { throw ServerApiTimeoutException(); },
                                     []() -> GetUserNotificationsResponse { throw ServerApiTimeoutException(); }};
        f.api.notifications = answer({message(2, QStringLiteral("two"))});
        f.update();
        QCOMPARE(f.api.notificationFetches.size(), 4);
        QCOMPARE(ids(f.controller.notificationsById()), QList<qint64>{2});
        QVERIFY(log.contains(LogLevel::Severe, QStringLiteral("[Desktop Home Screen] Failed to fetch user notifications: Timeout")));

        // An error other than a timeout ends the run after one fetch (4 + 1 = 5), and the entries
        // from the last good answer stay.
        f.api.notificationAnswers = {[]() -> GetUserNotificationsResponse { throw ServerApiException(QStringLiteral("broken")); }};
        f.update();
        QCOMPARE(f.api.notificationFetches.size(), 5);
        QCOMPARE(ids(f.controller.notificationsById()), QList<qint64>{2}); // unchanged
        QVERIFY(log.contains(LogLevel::Severe, QStringLiteral("[Desktop Home Screen] Failed to fetch user notifications: broken")));
    }

    void runnerAcceptsRequestsAfterAnyError()
    {
        Fixture f;
        // This is valid JSON of the wrong kind, so it gets past the parser and fails only where an
        // object is needed. The update must still clear its running state, or later requests would
        // never be served.
        f.api.notifications = answer({UserNotificationMessage{4, QStringLiteral("[1, 2]")}}); // not an object
        f.update();
        QVERIFY(!f.controller.updateRunning());
        f.platform.fails = true;
        f.update();
        QVERIFY(!f.controller.updateRunning());
        f.platform.fails = false;
        f.api.notifications = answer({message(7, QStringLiteral("seven"))});
        f.update();
        QCOMPARE(f.toasts.showCalls, QList<int>{7});
    }

    void clickedToastOpensDialogThenAcknowledges()
    {
        Fixture f;
        f.api.notifications = answer({message(5, QStringLiteral("five"), now.addDays(1), QStringLiteral("https://example.org"),
                                              QStringLiteral("Read"))});
        f.update();
        // Hidden first, so that the visibility check below proves that opening the toast brought
        // the window up.
        f.window.hide();
        QSignalSpy acknowledged(&f.controller, &UserNotificationsController::notificationAcknowledged);
        f.toasts.open(5);
        QCOMPARE(f.dialogs.opened.size(), 1);
        QCOMPARE(f.dialogs.opened.first().urlLabel, QStringLiteral("Read"));
        QVERIFY(f.window.isVisible());
        QCOMPARE(f.controller.openNotificationIds(), QList<qint64>{5});

        // While open, an update does not toast it again.
        f.toasts.shown.clear();
        f.update();
        // With the table of shown toasts emptied, id 5 would be toasted again if the controller
        // did not leave out entries whose dialog is open.
        QVERIFY(!f.toasts.shown.contains(5));

        emit f.dialogs.closeAll();
        QTRY_COMPARE(acknowledged.size(), 1);
        QCOMPARE(f.api.acknowledgements, (QList<std::pair<QString, qint64>>{{QStringLiteral("alice"), 5}}));
        QVERIFY(f.controller.openNotificationIds().isEmpty());
        // The fake's answer still lists id 5, so the entry is gone because of the acknowledgement
        // and not because a fetch dropped it.
        QVERIFY(ids(f.controller.notificationsById()).isEmpty());
        QVERIFY(f.window.isVisible()); // the catalogue is not empty
    }

    void windowClosesAgainWhenCatalogueIsEmpty()
    {
        Fixture f;
        f.closeWindowAfterDialog = true;
        f.api.notifications = answer({message(5, QStringLiteral("five"))});
        f.update();
        f.toasts.open(5);
        QVERIFY(f.window.isVisible());
        // The acknowledgement is on its way before the window goes.
        qsizetype acknowledgedAtClose = -1;
        // Records how many acknowledgements the server had at the moment of closing. The starting
        // value -1 would remain if the window never closed, and 0 would mean that it closed too
        // early.
        QObject::connect(&f.windowManager, &DesktopWindowManager::closed, &f.windowManager,
                         [&f, &acknowledgedAtClose] { acknowledgedAtClose = f.api.acknowledgements.size(); });
        emit f.dialogs.closeAll();
        QTRY_COMPARE(f.api.acknowledgements.size(), 1);
        QVERIFY(!f.window.isVisible());
        QCOMPARE(acknowledgedAtClose, 1);
    }

    void restartToastAndUnknownIds()
    {
        Fixture f;
        // The restart id runs the reboot callback and opens no dialog, though the window is still
        // shown.
        f.toasts.open(2147483647);
        QCOMPARE(f.rebootModalRequests, 1);
        QVERIFY(f.window.isVisible());
        // No notification has this id, so the click must not open a dialog.
        f.toasts.open(77);
        QVERIFY(f.dialogs.opened.isEmpty());
    }

    void failedAcknowledgementIsLogged()
    {
        LogCapture log;
        Fixture f;
        f.api.ackFails = true;
        f.api.notifications = answer({message(5, QStringLiteral("five"))});
        f.update();
        f.toasts.open(5);
        emit f.dialogs.closeAll();
        // The acknowledgement fails after the dialog has closed, so the log is polled instead of
        // read once.
        QTRY_VERIFY(log.contains(LogLevel::Severe,
                                 QStringLiteral("[Desktop Home Screen] Failed to ack message ID 5 for user alice: no answer")));
    }
};

// QWindow needs a GUI application object, which this macro creates. The moc file is included below
// because classes with Q_OBJECT are defined in this source file.
QTEST_MAIN(TestUserNotificationsController)
#include "tst_user_notifications_controller.moc"

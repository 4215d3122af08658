/*
 * Checks how restart statuses turn into a toast, a modal route and a visible window. Each test
 * builds a Fixture with fakes for the server, toasts and program list, passes statuses to
 * updateRebootStatus() and then looks at the recorded toasts, the navigator's route names and
 * modalState(). The home route is pushed first, so that a closed modal leaves "/" on the stack.
 * Both intervals are an hour long, so what a test sees comes from its own calls and not from a
 * repeated timer.
 */
#include "fake_local_notifications_service.h"
#include "fake_running_applications_channel.h"
#include "fake_server_api.h"
#include "navigation/navigation.h"
#include "screens/desktop_home/restart/desktop_reboot_controller.h"
#include "services/desktop_running_applications_service.h"
#include "themes/desktop_window_manager.h"

#include <QCoro/QCoroTask>

#include <QTest>
#include <QWindow>

using namespace std::chrono_literals;

namespace {

constexpr qint64 startSeconds = 1'750'000'000;
constexpr qint64 none = RebootStatus::noDeadline;
// Has to equal the id the controller gives its toast, as the tests look toasts up by it.
constexpr int toastId = 2147483647;

// The need is optional so that a test can send a status that leaves it open as well as one that
// denies it.
RebootStatus status(std::optional<bool> shouldReboot, qint64 soft = none, qint64 forced = none)
{
    RebootStatus result;
    result.shouldReboot = shouldReboot;
    result.softRebootDeadline = soft;
    result.forcedRebootDeadline = forced;
    return result;
}

} // namespace

// Members are built from top to bottom and destroyed in reverse, so the controller has to stay
// last: it is given the objects above it. Its clock reads nowMs at each call through the captured
// this pointer.
class Fixture {
public:
    FakeServerApi api;
    FakeLocalNotificationsService toasts;
    FakeRunningApplicationsChannel channel;
    DesktopRunningApplicationsService service{channel, QString(), 1h};
    Navigator navigator;
    QWindow window;
    DesktopWindowManager windowManager{&window};
    qint64 nowMs = startSeconds * 1000;
    DesktopRebootController controller{{api, toasts, service, navigator, &windowManager, nullptr},
                                       {[this] { return nowMs; }, 1h}};

    Fixture() { navigator.push(QStringLiteral("/")); }
    QStringList routes() const { return navigator.routeNames(); }
};

class TestDesktopRebootController : public QObject {
    Q_OBJECT

private slots:
    void statusWithRestartRaisesToastAndModal()
    {
        Fixture f;
        f.controller.updateRebootStatus(status(true));
        QCOMPARE(f.toasts.shown.value(toastId).first, QStringLiteral("A system restart is required"));
        QCOMPARE(f.toasts.shown.value(toastId).second, QString());
        QVERIFY(f.controller.rebootModalShown());
        QCOMPARE(f.routes(), (QStringList{"/", "rebootModalRoute"}));
        // A QWindow starts hidden, so being visible here means that the controller brought it
        // forward.
        QVERIFY(f.window.isVisible());
        QVERIFY(f.controller.modalState());
        QVERIFY(f.service.isPolling());
    }

    void noRestartNoToast()
    {
        Fixture f;
        // Neither an open nor a denied need is a change from the start, so there is not even a
        // toast to cancel.
        f.controller.updateRebootStatus(status(std::nullopt));
        f.controller.updateRebootStatus(status(false));
        QVERIFY(f.toasts.showCalls.isEmpty());
        QVERIFY(f.toasts.cancelled.isEmpty());
        QVERIFY(!f.controller.rebootModalShown());
        QCOMPARE(f.routes(), QStringList{"/"});
    }

    void restartNoLongerNeededClosesEverything()
    {
        Fixture f;
        // The forced deadline is one second past. Such a modal cannot be closed by the user, yet
        // the controller still removes it once the need is gone.
        f.controller.updateRebootStatus(status(true, none, startSeconds - 1));
        QCOMPARE(f.toasts.showCalls, QList<int>{toastId});
        QVERIFY(f.controller.rebootModalShown());
        f.controller.showRebootModal(); // already shown: nothing
        QCOMPARE(f.routes().size(), 2);

        f.controller.updateRebootStatus(status(false));
        QCOMPARE(f.toasts.cancelled, QList<int>{toastId});
        QVERIFY(!f.controller.rebootModalShown());
        QCOMPARE(f.routes(), QStringList{"/"});
        // Deferred deletions wait for an event loop, which does not run inside a test function.
        // They are delivered by hand so that the modal state really goes away and its listening
        // stops.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!f.service.isPolling());

        // Needed again: a new toast and the modal again.
        f.controller.updateRebootStatus(status(true));
        QCOMPARE(f.toasts.showCalls, (QList<int>{toastId, toastId}));
        QVERIFY(f.controller.rebootModalShown());
    }

    void unchangedNeedDoesNotRepeatTheToast()
    {
        Fixture f;
        f.controller.updateRebootStatus(status(true));
        // Only the soft deadline differs: the toast depends on the need and is not repeated, but
        // the stored status must still be replaced.
        f.controller.updateRebootStatus(status(true, startSeconds + 60));
        QCOMPARE(f.toasts.showCalls.size(), 1);
        QCOMPARE(f.controller.currentRebootStatus().softRebootDeadline, startSeconds + 60);
        f.controller.updateRebootStatus(status(std::nullopt));
        QCOMPARE(f.toasts.cancelled.size(), 1);
    }

    void modalCloseActionClosesItWhileClosable()
    {
        Fixture f;
        f.controller.updateRebootStatus(status(true));
        // Without deadlines the modal is closable, so the request reaches the controller, which
        // takes the route off the stack.
        f.controller.modalState()->requestClose();
        QVERIFY(!f.controller.rebootModalShown());
        QCOMPARE(f.routes(), QStringList{"/"});
        f.controller.closeRebootModal(); // not shown: nothing popped
        QCOMPARE(f.routes(), QStringList{"/"});
    }

    void modalClosesItsOwnRouteOnly()
    {
        Fixture f;
        f.controller.updateRebootStatus(status(true));
        // The dialog now lies above the modal. Popping the top route would close the wrong one, so
        // the modal's route has to be removed from below it.
        f.navigator.push(QStringLiteral("notificationDialogRoute"), {}, {}, true);
        f.controller.updateRebootStatus(status(false));
        QVERIFY(!f.controller.rebootModalShown());
        QCOMPARE(f.routes(), (QStringList{"/", "notificationDialogRoute"}));
    }

    void modalTakenAwayByOthersCountsAsClosed()
    {
        Fixture f;
        f.controller.updateRebootStatus(status(true));
        QVERIFY(f.controller.rebootModalShown());
        // The controller is not told about this. If it went on counting the modal as shown, the
        // later showRebootModal() would do nothing.
        redirectToHomeScreen(&f.navigator); // e.g. the details screen going home
        QVERIFY(!f.controller.rebootModalShown());
        QVERIFY(!f.controller.modalState());
        f.controller.showRebootModal(); // so the deadline check can open it again
        QCOMPARE(f.routes(), (QStringList{"/", "rebootModalRoute"}));
    }
};

// The fixture's QWindow needs a GUI application. The moc output is included below because the
// Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestDesktopRebootController)
#include "tst_desktop_reboot_controller.moc"

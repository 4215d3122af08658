/*
 * Checks the two halves of the invitation feature: the store, which sorts the lists and signals
 * changes, and the controller, which decides whether to ask the server and passes the answer on to
 * the store. The controller tests set the fake server's state, run one check to its end with
 * QCoro::waitFor, and then count requests, change signals or reported errors. A check asks only
 * when the platform option, the server state, the socket and either a visible window or the force
 * flag all allow it.
 */
#include "fake_server_api.h"
#include "screens/desktop_home/invitations/vpp_invitations_controller.h"
#include "screens/desktop_home/invitations/vpp_invites.h"
#include "themes/desktop_window_manager.h"

#include <QCoro/QCoroTask>

#include <QSignalSpy>
#include <QTest>
#include <QWindow>

using namespace std::chrono_literals;

namespace {

// The address is derived from the name, so two organizations made from the same name have equal
// fields.
VppOrganization organization(const char *name)
{
    return {QString::fromUtf8(name), QStringLiteral("https://invite.example/") + QString::fromUtf8(name)};
}

QStringList names(const QList<VppOrganization> &organizations)
{
    QStringList result;
    for (const VppOrganization &organization : organizations) {
        result.append(organization.organizationName);
    }
    return result;
}

// Sets the two flags a check requires of the server state. The socket is a separate switch on the
// fake server.
ControllerState connectedState()
{
    ControllerState state;
    state.connected = true;
    state.enrolled = true;
    return state;
}

} // namespace

class TestVppInvitations : public QObject {
    Q_OBJECT

private slots:
    void updateSortsBothListsIgnoringCase()
    {
        VppInvites invites;
        QSignalSpy changed(&invites, &VppInvites::changed);
        VppInvitesModel model;
        model.invitations = {organization("beta"), organization("Alpha"), organization("gamma")};
        model.retired = {organization("zulu"), organization("Echo")};
        invites.update(model);
        QCOMPARE(names(invites.model().invitations), (QStringList{"Alpha", "beta", "gamma"}));
        QCOMPARE(names(invites.model().retired), (QStringList{"Echo", "zulu"}));
        // Both lists are replaced in one update, so there is one signal and not one per list.
        QCOMPARE(changed.size(), 1);
        QVERIFY(invites.hasInvitations());
        // The list of variant maps follows the sorted order, not the order in which the model was
        // filled.
        QCOMPARE(invites.invitations().first().toMap().value(QStringLiteral("organizationName")).toString(),
                 QStringLiteral("Alpha"));
    }

    void initialContentIsEmpty()
    {
        VppInvites invites;
        QVERIFY(invites.model().invitations.isEmpty());
        QVERIFY(invites.model().retired.isEmpty());
        QVERIFY(!invites.hasInvitations());
    }

    void checkStoresOnlyChangedAnswers()
    {
        FakeServerApi api;
        api.state = connectedState();
        VppInvites invites;
        QSignalSpy changed(&invites, &VppInvites::changed);
        // There is no window manager here, so the checks below pass force = true to get by without
        // a visible window.
        VppInvitationsController controller(api, invites, nullptr, {true});
        api.vppAnswer.invitations = {organization("Alpha"), organization("beta")};
        QCoro::waitFor(controller.checkForVppInvitations({}, true));
        QCOMPARE(changed.size(), 1);
        QCoro::waitFor(controller.checkForVppInvitations({}, true));
        QCOMPARE(changed.size(), 1); // equal answer
        // The same two organizations in swapped order count as a different answer, because the
        // comparison looks at the order.
        api.vppAnswer.invitations = {organization("beta"), organization("Alpha")};
        QCoro::waitFor(controller.checkForVppInvitations({}, true));
        QCOMPARE(changed.size(), 2); // another order is stored again
        // Every check asked the server, including the one whose equal answer was not stored: 3
        // requests, but only 2 changes.
        QCOMPARE(api.vppRequests, 3);
    }

    void checkNeedsVisibleWindowAndConnectedEnrolledDevice_data()
    {
        QTest::addColumn<bool>("macOS");
        QTest::addColumn<bool>("force");
        QTest::addColumn<bool>("hasState");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("enrolled");
        QTest::addColumn<bool>("socketOpen");
        QTest::addColumn<int>("requests");
        // The row that passes. Each row below turns off exactly one condition, so its 0 requests
        // can be put down to that condition alone.
        QTest::newRow("all given") << true << true << true << true << true << true << 1;
        QTest::newRow("not macOS") << false << true << true << true << true << true << 0;
        QTest::newRow("hidden window, not forced") << true << false << true << true << true << true << 0;
        // The connected and enrolled columns have no effect in this row, since no state object is
        // built from them.
        QTest::newRow("no state") << true << true << false << true << true << true << 0;
        QTest::newRow("no server connection") << true << true << true << false << true << true << 0;
        QTest::newRow("not enrolled") << true << true << true << true << false << true << 0;
        QTest::newRow("socket closed") << true << true << true << true << true << false << 0;
    }
    void checkNeedsVisibleWindowAndConnectedEnrolledDevice()
    {
        QFETCH(bool, macOS);
        QFETCH(bool, force);
        QFETCH(bool, hasState);
        QFETCH(bool, connected);
        QFETCH(bool, enrolled);
        QFETCH(bool, socketOpen);
        QFETCH(int, requests);
        FakeServerApi api;
        if (hasState) {
            ControllerState state;
            state.connected = connected;
            state.enrolled = enrolled;
            api.state = state;
        }
        api.socketOpen = socketOpen;
        VppInvites invites;
        // Without a window manager no window counts as visible, so `force` alone decides that
        // condition.
        VppInvitationsController controller(api, invites, nullptr, {macOS});
        QCoro::waitFor(controller.checkForVppInvitations({}, force));
        QCOMPARE(api.vppRequests, requests);
    }

    void failuresOtherThanCancelAndLockReportAFetchFailure_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("failures");
        // The kind selects the case in the switch below. A missing device stays silent like cancel
        // and lock, so of these four only the timeout reaches the error callback.
        QTest::newRow("cancelled") << 0 << 0;
        QTest::newRow("locked") << 1 << 0;
        QTest::newRow("missing") << 2 << 0;
        QTest::newRow("timeout") << 3 << 1;
    }
    void failuresOtherThanCancelAndLockReportAFetchFailure()
    {
        QFETCH(int, kind);
        QFETCH(int, failures);
        FakeServerApi api;
        api.state = connectedState();
        // Replaces the normal answer: the request itself throws, as a failed call to the server
        // would.
        api.vppFailure = [kind] {
            switch (kind) {
            case 0:
                throw ServerApiCancelledException();
            case 1:
                throw ServerApiDeviceLockedException();
            case 2:
                throw ServerApiDeviceMissingException();
            default:
                throw ServerApiTimeoutException();
            }
        };
        VppInvites invites;
        QStringList reported;
        VppInvitationsController controller(api, invites, nullptr, {true});
        QCoro::waitFor(
            controller.checkForVppInvitations({}, true, [&reported](const QString &error) { reported.append(error); }));
        QCOMPARE(reported.size(), failures);
        // The silent rows leave the list empty, and first() must not be called on an empty list.
        if (failures > 0) {
            QCOMPARE(reported.first(), ServerApiTimeoutException().text());
        }
    }

    void defaultBuildNeverAsks()
    {
        FakeServerApi api;
        api.state = connectedState();
        VppInvites invites;
        QWindow window;
        DesktopWindowManager windowManager(&window);
        window.show();
        // Everything else is in favour of a check: connected, enrolled, a visible window and, in
        // the first call, force. Only the default options can be what stops it.
        VppInvitationsController controller(api, invites, &windowManager, {});
        QVERIFY(!controller.isActive());
        QCoro::waitFor(controller.checkForVppInvitations({}, true));
        QCoro::waitFor(controller.checkForVppInvitations({}, false));
        QCOMPARE(api.vppRequests, 0);
    }

    void visibleWindowAllowsTheTimedCheck()
    {
        FakeServerApi api;
        api.state = connectedState();
        VppInvites invites;
        QWindow window;
        DesktopWindowManager windowManager(&window);
        VppInvitationsController controller(api, invites, &windowManager, {true});
        // Not forced, and the window has not been shown yet, so nothing is sent.
        QCoro::waitFor(controller.checkForVppInvitations({}, false));
        QCOMPARE(api.vppRequests, 0);
        window.show();
        // The same call now goes through, which shows that visibility is read at each check and
        // not once when the controller is built.
        QCoro::waitFor(controller.checkForVppInvitations({}, false));
        QCOMPARE(api.vppRequests, 1);
    }
};

QTEST_MAIN(TestVppInvitations)
#include "tst_vpp_invitations.moc"

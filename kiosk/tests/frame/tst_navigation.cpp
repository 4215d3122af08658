/*
 * Exercises the route stack, the dialogs opened on it and the phone layout query. Routes are
 * pushed onto a Navigator, which is also an item model, and are taken off by id, by closing a
 * dialog's handle or by redirectToHomeScreen(); the routePopped signal and the remaining names
 * show the effect. Dialog handles report their end through finished, with an answer if they were
 * closed and without one if their route was taken away.
 */
#include "navigation/dialog_handle.h"
#include "navigation/navigation.h"
#include "navigation/navigation_async.h"

#include <QAbstractItemModelTester>

#include <QCoro/QCoroTask>

#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

QStringList names(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts) {
        list << QString::fromLatin1(text);
    }
    return list;
}

} // namespace

class TestNavigation : public QObject {
    Q_OBJECT

private slots:
    void currentRouteIsTheTopMost()
    {
        // No navigator and an empty navigator both mean that there is no current route.
        QCOMPARE(getCurrentRoute(nullptr), std::nullopt);
        Navigator navigator;
        QCOMPARE(getCurrentRoute(&navigator), std::nullopt);
        navigator.push(QStringLiteral("/"));
        navigator.push(QStringLiteral("details"));
        QCOMPARE(getCurrentRoute(&navigator), QStringLiteral("details"));
        QCOMPARE(navigator.depth(), 2);
    }

    void redirect_data()
    {
        QTest::addColumn<QStringList>("routes");
        QTest::addColumn<QStringList>("remaining");
        QTest::newRow("home only") << names({"/"}) << names({"/"});
        QTest::newRow("pages and dialogs") << names({"/", "details", "dialog"}) << names({"/"});
        QTest::newRow("locked modal on top")
            << names({"/", "lockedDeviceModalRoute"}) << names({"/", "lockedDeviceModalRoute"});
        // Routes above the locked modal go, but the modal itself stays and ends the unwinding: of
        // three routes only "dialog" is popped.
        QTest::newRow("dialog over locked modal")
            << names({"/", "lockedDeviceModalRoute", "dialog"}) << names({"/", "lockedDeviceModalRoute"});
        QTest::newRow("missing modal is removed") << names({"/", "missingDeviceModalRoute"}) << names({"/"});
    }

    void redirect()
    {
        QFETCH(QStringList, routes);
        QFETCH(QStringList, remaining);
        Navigator navigator;
        for (const QString &route : routes) {
            navigator.push(route);
        }
        QStringList popped;
        // Connected after the pushes and before the redirect, so the list holds just what the
        // redirect removes. For "pages and dialogs" that is 3 - 1 = 2 names.
        connect(&navigator, &Navigator::routePopped, this, [&popped](const QString &name) { popped << name; });
        redirectToHomeScreen(&navigator);
        QCOMPARE(navigator.routeNames(), remaining);
        QCOMPARE(popped.size(), routes.size() - remaining.size());
        // A missing navigator must be tolerated, not dereferenced.
        redirectToHomeScreen(nullptr);
    }

    void removeTakesExactlyThatRoute()
    {
        Navigator navigator;
        // The tester listens to the model's signals during the pushes and removals below and fails
        // the test if they do not match the rows.
        QAbstractItemModelTester tester(&navigator, QAbstractItemModelTester::FailureReportingMode::QtTest);
        navigator.push(QStringLiteral("/"));
        // push() returns an id for the route. Unlike a row number it stays valid when routes
        // beneath are removed.
        const int notification = navigator.push(QStringLiteral("notification"), {}, {}, true);
        const int restart = navigator.push(QStringLiteral("restart"), {}, {}, true);
        QVERIFY(notification != restart);
        QStringList popped;
        connect(&navigator, &Navigator::routePopped, this, [&popped](const QString &name) { popped << name; });

        QVERIFY(navigator.remove(notification));
        QCOMPARE(navigator.routeNames(), names({"/", "restart"}));
        QCOMPARE(popped, names({"notification"}));
        QVERIFY(!navigator.remove(notification)); // gone already
        // "restart" has moved from row 2 to row 1, and its modal flag and id must have moved with
        // it.
        QVERIFY(navigator.isModalAt(1));
        QCOMPARE(navigator.data(navigator.index(1), Navigator::RouteIdRole).toInt(), restart);
        QCOMPARE(navigator.indexOf(restart), 1);
        QVERIFY(navigator.remove(restart));
        QCOMPARE(navigator.depth(), 1);
    }

    void dialogCloseRemovesItsOwnRoute()
    {
        Navigator navigator;
        navigator.push(QStringLiteral("/"));
        // QPointer turns null if the handle is deleted, so the later check on the upper dialog
        // cannot touch a dead object.
        QPointer<DialogHandle> below = openDialog(navigator, {QStringLiteral("below"), {}, {}});
        QPointer<DialogHandle> above = openDialog(navigator, {QStringLiteral("above"), {}, {}});
        QVariant answer;
        connect(below.get(), &DialogHandle::finished, this, [&answer](const QVariant &result) { answer = result; });

        // Closing the lower dialog must take its own route and not the topmost one. The answer is
        // compared right after the call, so finished has to be emitted before close() returns.
        below->close(true);
        QCOMPARE(answer, QVariant(true));
        QCOMPARE(navigator.routeNames(), names({"/", "above"}));
        QVERIFY(above && !above->isFinished());

        // Taken away by others: it finishes without an answer.
        bool finished = false;
        // An invalid QVariant is how a listener tells a dialog that was removed from one that was
        // answered.
        connect(above.get(), &DialogHandle::finished, this,
                [&finished](const QVariant &result) { finished = !result.isValid(); });
        redirectToHomeScreen(&navigator);
        QVERIFY(finished);
    }

    void phoneLayoutIsNeverUsed()
    {
        QVERIFY(!getIsPhone());
        QWindow window;
        // The window starts without a size and gets one only after 20 ms, so the query, given 5
        // ms, begins while there is nothing to measure.
        window.resize(0, 0);
        QTimer::singleShot(20, &window, [&window] { window.resize(800, 600); });
        bool done = false;
        bool answer = true;
        QCoro::connect(getIsPhoneAsync(&window, std::chrono::milliseconds(5)), this, [&](bool isPhone) {
            answer = isPhone;
            done = true;
        });
        // Runs the event loop, which both the timer and the coroutine need. The lambda writes to
        // locals by reference, so the test has to wait here for it.
        QTRY_VERIFY(done);
        QVERIFY(!answer);
        QCOMPARE(window.size(), QSize(800, 600));
    }
};

QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"

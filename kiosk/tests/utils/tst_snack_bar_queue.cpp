#include "utils/snack_bar_queue.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

// The transient messages: one at a time, in order, each for its type's time
// or until closed.
class TestSnackBarQueue : public QObject {
    Q_OBJECT

private slots:
    void successStaysThreeSecondsAnErrorUntilClosed()
    {
        const SnackBarQueue queue;
        QCOMPARE(queue.durations().success, 3s);
        QVERIFY(queue.durations().error >= 24h);
    }

    void messagesFollowEachOtherInOrder()
    {
        SnackBarQueue queue({20ms, 20ms});
        QSignalSpy shown(&queue, &SnackBarQueue::shown);
        queue.showSnackBar(QStringLiteral("first"), SnackBarType::success);
        queue.showSnackBar(QStringLiteral("second"), SnackBarType::error);
        queue.showSnackBar(QStringLiteral("third"), SnackBarType::success);
        QCOMPARE(queue.text(), QStringLiteral("first"));
        QCOMPARE(queue.waiting(), 2);
        QTRY_COMPARE(shown.size(), 3);
        QCOMPARE(shown.at(0).at(0).toString(), QStringLiteral("first"));
        QCOMPARE(shown.at(1).at(0).toString(), QStringLiteral("second"));
        QCOMPARE(shown.at(1).at(1).value<SnackBarType>(), SnackBarType::error);
        QCOMPARE(shown.at(2).at(0).toString(), QStringLiteral("third"));
        QTRY_VERIFY(!queue.showing());
    }

    // An error stays until the user closes it, and what came after waits.
    void errorHoldsLaterMessagesUntilClosed()
    {
        SnackBarQueue queue({20ms, 1h});
        QSignalSpy shown(&queue, &SnackBarQueue::shown);
        queue.showSnackBar(QStringLiteral("Installation of Alpha failed"), SnackBarType::error);
        queue.showSnackBar(QStringLiteral("Installation successfully requested"), SnackBarType::success);
        QTest::qWait(200);
        QCOMPARE(shown.size(), 1);
        QVERIFY(queue.isError());
        QCOMPARE(queue.waiting(), 1);

        queue.close();
        QVERIFY(!queue.showing());
        QTRY_COMPARE(shown.size(), 2);
        QCOMPARE(queue.text(), QStringLiteral("Installation successfully requested"));
        QVERIFY(!queue.isError());
        QTRY_VERIFY(!queue.showing());
        queue.close(); // nothing left: no effect
        QCOMPARE(shown.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestSnackBarQueue)
#include "tst_snack_bar_queue.moc"

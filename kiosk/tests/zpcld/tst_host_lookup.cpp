// The daemon's host name through the system's resolver.

#include "zpcld/link/host_lookup.h"

#include <QtTest>

#include <memory>

class TestHostLookup : public QObject {
    Q_OBJECT

private slots:
    // The context goes before the resolver answers: the lookup ends with an
    // error at once, and nothing the lookup held outlives it (the sanitizer
    // build reports a leak at exit otherwise). Runs first: the resolver
    // answers a name it has answered before from its cache at once.
    void goneContextEndsTheLookup()
    {
        auto context = std::make_unique<QObject>();
        const OneShot<QHostInfo> lookup = lookUpHost("localhost", context.get());
        QVERIFY(!lookup.isCompleted());
        context.reset();
        QVERIFY(lookup.isCompleted());
        QCOMPARE(valueOf(lookup).error(), QHostInfo::UnknownError);
        QCOMPARE(valueOf(lookup).errorString(), "host lookup abandoned");

        // The resolver's late answer finds no one and changes nothing.
        QObject later;
        const OneShot<QHostInfo> second = lookUpHost("localhost", &later);
        QTRY_VERIFY_WITH_TIMEOUT(second.isCompleted(), 10000);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(valueOf(lookup).errorString(), "host lookup abandoned");
    }

    void localhostResolvesToLoopback()
    {
        QObject context;
        const OneShot<QHostInfo> lookup = lookUpHost("localhost", &context);
        QTRY_VERIFY_WITH_TIMEOUT(lookup.isCompleted(), 10000);
        QVERIFY(!lookup.hasError());
        QVERIFY(valueOf(lookup).addresses().contains(QHostAddress(QHostAddress::LocalHost)));
    }

private:
    static QHostInfo valueOf(const OneShot<QHostInfo> &signal)
    {
        QHostInfo value;
        auto awaiter = signal.operator co_await();
        if (awaiter.await_ready()) {
            value = awaiter.await_resume();
        }
        return value;
    }
};

QTEST_GUILESS_MAIN(TestHostLookup)
#include "tst_host_lookup.moc"

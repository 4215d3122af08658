// Only the daemon's own listener hears the kiosk: a stranger holding the
// daemon's port on another address, or alone, gets no byte.

#include "link_fixture.h"
#include "support/fake_listener_owner_lookup.h"
#include "support/impostor_process.h"
#include "support/log_capture.h"

// Needed so that a QList<TcpListener> can pass through QVariant in QTest::addColumn and QFETCH
// below. The macro has to stay at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(TcpListener)

namespace {

// Counted as the mark of a finished, failed attempt: waiting for two of them shows that a refusal
// is repeated on the next try.
const QString retry = "Failed to connect to zpcld, retrying in 3 seconds";

// A resolver that names the given addresses, in this order.
std::function<OneShot<QHostInfo>(const QString &, QObject *)> resolvingTo(const QList<QHostAddress> &addresses)
{
    return [addresses](const QString &, QObject *) {
        QHostInfo info;
        info.setAddresses(addresses);
        OneShot<QHostInfo> result;
        result.complete(info);
        return result;
    };
}

// Looks at the first message only. The result is a null string when nothing has arrived, and also
// when that message is no filesetReq or has no name, since missing JSON keys read as undefined.
QString userNameSent(const ZpcldSimulator &sim)
{
    const auto received = sim.receivedMessages();
    return received.isEmpty() ? QString()
                              : received.first().value("filesetReq").toObject().value("logged_in_user_name").toString();
}

} // namespace

class TestZpcldImpostor : public QObject {
    Q_OBJECT

private slots:
    void strangerOnTheFirstAddressIsPassedOver()
    {
        if (!ImpostorProcess::canRunAsAnotherAccount()) {
            QSKIP("only root can run the stranger as another account");
        }
        LogCapture log;
        // ::1 has to come first: the link then meets the stranger before it reaches the simulator
        // on the second address.
        LinkFixture f(LinkFixture::reconnectDelay, {}, [](ZpcldServerApiSettings &settings) {
            settings.lookUpHost = resolvingTo({QHostAddress::LocalHostIPv6, QHostAddress::LocalHost});
        });
        ImpostorProcess impostor;
        // Both addresses are tried on one port, so the stranger is only met if it gets exactly the
        // simulator's port.
        if (impostor.listen("::1", f.sim.port()) != f.sim.port()) {
            QSKIP("cannot listen on ::1 here");
        }
        f.platform.userName = "dana";
        f.sim.setState(stateJson({}));
        f.api->init();
        test::waitFor(f.api->waitForZpcldConnection());

        QCOMPARE(userNameSent(f.sim), QStringLiteral("dana"));
        const QString port = QString::number(f.sim.port());
        // Comparing the whole list also proves that no retry line was logged: the second address
        // is tried within the same attempt, without the delay.
        QCOMPARE(log.messages(LogLevel::Severe),
                 QStringList{"Refusing zpcld impostor on [::1]:" + port + ": owned by " + ImpostorProcess::account});
        QCOMPARE(log.count(LogLevel::Info, "Connecting to zpcld at localhost:" + port), 1);
        // The reports come from another process and may lag behind the connection, hence the wait.
        // The stranger sees a connection opened and closed, with nothing read in between.
        QTRY_COMPARE_WITH_TIMEOUT(impostor.reports(), (QStringList{"accepted", "closed 0"}), 5000);
    }

    void strangerAloneGetsNothingUntilTheDaemonListens()
    {
        if (!ImpostorProcess::canRunAsAnotherAccount()) {
            QSKIP("only root can run the stranger as another account");
        }
        LogCapture log;
        LinkFixture f;
        // Frees the port for the stranger. The port number is still read from the stopped
        // simulator below, and restart() has to listen on the same one.
        f.sim.stop();
        f.platform.userName = "dana";
        f.sim.setState(stateJson({}));
        const QString port = QString::number(f.sim.port());
        {
            // The inner block ends the stranger's life before restart(), which needs the port
            // back.
            ImpostorProcess impostor;
            QCOMPARE(impostor.listen("127.0.0.1", f.sim.port()), f.sim.port());
            f.api->init();
            QTRY_VERIFY_WITH_TIMEOUT(log.count(LogLevel::Severe, retry) >= 2, 5000);

            // Equal counts mean that each failed attempt ended in a refusal, none for another
            // reason such as a closed port.
            QCOMPARE(log.count(LogLevel::Severe, "Refusing zpcld impostor on 127.0.0.1:" + port + ": owned by "
                                                     + ImpostorProcess::account),
                     log.count(LogLevel::Severe, retry));
            QVERIFY(!f.api->socketConnected());
            QTRY_VERIFY_WITH_TIMEOUT(impostor.reports().contains("closed 0"), 5000);
            const QStringList reports = impostor.reports();
            for (const QString &report : reports) {
                QVERIFY2(report == "accepted" || report == "closed 0", qPrintable(report));
            }
        }
        QVERIFY(f.sim.restart());
        test::waitFor(f.api->waitForZpcldConnection());
        QCOMPARE(userNameSent(f.sim), QStringLiteral("dana"));
    }

    void untrustedOwnerIsRefused_data()
    {
        QTest::addColumn<QList<TcpListener>>("holders");
        QTest::addColumn<QString>("owner");
        const ListenerOwner stranger{"S-1-5-21-7-8-9-1001", "WS\\mallory"};
        // Port 0 is a placeholder: the rows are built before a fixture exists, and the test puts
        // in the simulator's port.
        QTest::newRow("another account") << QList<TcpListener>{{QHostAddress::LocalHost, 0, stranger}}
                                         << "WS\\mallory";
        // Without an account name the refusal shows the SID instead.
        QTest::newRow("another account on the wildcard")
            << QList<TcpListener>{{QHostAddress::AnyIPv4, 0, {"S-1-5-21-7-8-9-1001", {}}}} << "S-1-5-21-7-8-9-1001";
        QTest::newRow("no listener in the table") << QList<TcpListener>{} << "unknown";
    }

    void untrustedOwnerIsRefused()
    {
        QFETCH(QList<TcpListener>, holders);
        QFETCH(QString, owner);
        LogCapture log;
        auto table = std::make_shared<FakeListenerOwnerLookup>();
        // The simulator really listens here and only the owner table is faked, so these cases need
        // no second account and no root.
        LinkFixture f(LinkFixture::reconnectDelay, {},
                      [table](ZpcldServerApiSettings &settings) { settings.listenerOwners = table; });
        for (TcpListener &holder : holders) {
            holder.port = f.sim.port();
        }
        table->listeners = holders;
        f.sim.setState(stateJson({}));
        f.api->init();

        QTRY_VERIFY_WITH_TIMEOUT(log.count(LogLevel::Severe, retry) >= 2, 5000);
        const QString refusal =
            "Refusing zpcld impostor on 127.0.0.1:" + QString::number(f.sim.port()) + ": owned by " + owner;
        QVERIFY(log.count(LogLevel::Severe, refusal) >= 2);
        QVERIFY(f.sim.receivedMessages().isEmpty());
        QVERIFY(!f.api->socketConnected());

        // Changing the table is enough: the running link looks the owner up again at its next try
        // and now accepts the same listener.
        table->listeners = {{QHostAddress::LocalHost, f.sim.port(), {"S-1-5-18", "SYSTEM"}}};
        test::waitFor(f.api->waitForZpcldConnection());
        QVERIFY(!userNameSent(f.sim).isNull());
    }
};

QTEST_GUILESS_MAIN(TestZpcldImpostor)
#include "tst_zpcld_impostor.moc"

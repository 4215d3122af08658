// Who may hold the daemon's port: the decision on tables of listening sockets.

#include "zpcld/listener_owner/listener_owner_decision.h"

#include <QtTest>

namespace {

// "ADDRESS PORT ID NAME", NAME "-" for none.
TcpListener listenerFrom(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(' '));
    Q_ASSERT(parts.size() == 4);
    // The empty name makes the decision report the id in its place, as the row with id 1001
    // expects.
    const QString name = parts.at(3) == "-" ? QString() : parts.at(3);
    return TcpListener{QHostAddress(parts.at(0)), quint16(parts.at(1).toUInt()), ListenerOwner{parts.at(2), name}};
}

// Unix user ids and Windows SIDs share one list because an owner's id is a plain string. 65534,
// 1001 and the SID ending in 1001 are left out on purpose: they are the strangers in the rows.
const QStringList trusted{"0", "1000", "S-1-5-18", "S-1-5-21-7-8-9-1000"};

} // namespace

// Each row is a made-up table of listening sockets, so no real socket or second user account is
// needed. The rows fix which entries count as holding the peer's address, which of them take
// precedence, and what name is reported.
class TestListenerOwnerDecision : public QObject {
    Q_OBJECT

private slots:
    void decide_data()
    {
        QTest::addColumn<QStringList>("table");
        QTest::addColumn<QString>("peer");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("owner");

        QTest::newRow("own user") << QStringList{"127.0.0.1 20020 1000 dana"} << "127.0.0.1" << true << "dana";
        QTest::newRow("root on ::1") << QStringList{"::1 20020 0 root"} << "::1" << true << "root";
        QTest::newRow("another user") << QStringList{"::1 20020 65534 nobody"} << "::1" << false << "nobody";
        QTest::newRow("another user without a name")
            << QStringList{"::1 20020 1001 -"} << "::1" << false << "1001";
        QTest::newRow("another user on the IPv4 wildcard")
            << QStringList{"0.0.0.0 20020 65534 nobody"} << "127.0.0.1" << false << "nobody";
        QTest::newRow("another user on the IPv6 wildcard")
            << QStringList{":: 20020 65534 nobody"} << "::1" << false << "nobody";
        // An IPv6 wildcard socket can accept IPv4 connections too, so it counts as a holder for an
        // IPv4 peer.
        QTest::newRow("root on the IPv6 wildcard takes IPv4")
            << QStringList{":: 20020 0 root"} << "127.0.0.1" << true << "root";
        QTest::newRow("another user on the IPv6 wildcard takes IPv4")
            << QStringList{":: 20020 65534 nobody"} << "127.0.0.1" << false << "nobody";
        // Without a matching holder the answer is a refusal: not knowing the owner is treated like
        // a stranger.
        QTest::newRow("no entry") << QStringList{} << "::1" << false << "unknown";
        QTest::newRow("only another port") << QStringList{"127.0.0.1 20021 0 root"} << "127.0.0.1" << false
                                           << "unknown";
        // The reverse does not hold: an IPv4 socket cannot accept a connection to ::1, even when
        // root owns it.
        QTest::newRow("IPv4 listener does not hold ::1")
            << QStringList{"127.0.0.1 20020 0 root"} << "::1" << false << "unknown";
        QTest::newRow("IPv4 wildcard does not hold ::1")
            << QStringList{"0.0.0.0 20020 0 root"} << "::1" << false << "unknown";
        // The mapped form stands for the same IPv4 address, so it must match on the listener's
        // side and, in the next row, on the peer's.
        QTest::newRow("IPv4-mapped listener of another user")
            << QStringList{"::ffff:127.0.0.1 20020 65534 nobody"} << "127.0.0.1" << false << "nobody";
        QTest::newRow("IPv4-mapped peer") << QStringList{"127.0.0.1 20020 0 root"} << "::ffff:127.0.0.1" << true
                                          << "root";
        QTest::newRow("IPv4-mapped wildcard of another user")
            << QStringList{"::ffff:0.0.0.0 20020 65534 nobody"} << "127.0.0.1" << false << "nobody";
        // The exact address outranks a wildcard. The wildcard is listed first here, so taking the
        // first match would give the wrong owner.
        QTest::newRow("own address before another user's wildcard")
            << QStringList{"0.0.0.0 20020 65534 nobody", "127.0.0.1 20020 0 root"} << "127.0.0.1" << true << "root";
        // The same precedence works against the user: a trusted wildcard does not make up for a
        // stranger on the exact address.
        QTest::newRow("another user's address before the own wildcard")
            << QStringList{":: 20020 0 root", "::1 20020 65534 nobody"} << "::1" << false << "nobody";
        // For an IPv4 peer the order is exact address, IPv4 wildcard, IPv6 wildcard; the stranger
        // in the last place is not asked about.
        QTest::newRow("IPv4 wildcard before the IPv6 wildcard")
            << QStringList{"0.0.0.0 20020 0 root", ":: 20020 65534 nobody"} << "127.0.0.1" << true << "root";
        // Holders of equal rank must all be trusted, and the stranger is the one named although
        // root comes first.
        QTest::newRow("one stranger among the holders")
            << QStringList{"127.0.0.1 20020 0 root", "127.0.0.1 20020 65534 nobody"} << "127.0.0.1" << false
            << "nobody";
        QTest::newRow("LocalSystem") << QStringList{"127.0.0.1 20020 S-1-5-18 SYSTEM"} << "127.0.0.1" << true
                                     << "SYSTEM";
        QTest::newRow("own SID") << QStringList{"::1 20020 S-1-5-21-7-8-9-1000 dana"} << "::1" << true << "dana";
        // Differs from the trusted SID in its last digit alone, so a comparison by prefix would
        // let it through.
        QTest::newRow("another SID") << QStringList{"::1 20020 S-1-5-21-7-8-9-1001 WS\\mallory"} << "::1" << false
                                     << "WS\\mallory";
    }

    void decide()
    {
        QFETCH(QStringList, table);
        QFETCH(QString, peer);
        QFETCH(bool, allowed);
        QFETCH(QString, owner);
        QList<TcpListener> listeners;
        for (const QString &line : std::as_const(table)) {
            listeners.append(listenerFrom(line));
        }

        // The port is fixed at 20020, which is why a row with 20021 finds no holder.
        const ListenerOwnerDecision decision =
            ListenerOwnerDecision::decide(listeners, QHostAddress(peer), 20020, trusted);

        QCOMPARE(decision.allowed, allowed);
        QCOMPARE(decision.owner, owner);
    }
};

QTEST_GUILESS_MAIN(TestListenerOwnerDecision)
#include "tst_listener_owner_decision.moc"

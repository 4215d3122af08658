// The lookup the Windows kiosk uses under Wine: the host kernel's tables and
// the kiosk's own uid from its status file, here read at their Linux paths.

#include "support/impostor_process.h"
#include "zpcld/listener_owner/listener_owner_decision.h"
#include "zpcld/listener_owner/proc_status_file.h"
#include "zpcld/listener_owner/windows/wine_host_listener_owner_lookup.h"

#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <pwd.h>
#include <unistd.h>

#include <optional>

namespace {

// The four ids on the Uid line all differ, so a parser that takes the wrong column is caught:
// 1001, the second, is the effective uid and the one value that passes. The Gid line holds zeros,
// so reading that line by mistake would give 0, which is root's id.
const QByteArray statusText = "Name:\tkiosk.exe\n"
                              "Umask:\t0022\n"
                              "State:\tS (sleeping)\n"
                              "Uid:\t1000\t1001\t1002\t1003\n"
                              "Gid:\t0\t0\t0\t0\n";

WineHostListenerOwnerLookup hostLookup()
{
    // "self" resolves to the process that opens the file, here the test program, so the uid found
    // this way can be compared with geteuid().
    return WineHostListenerOwnerLookup(QStringLiteral("/proc/net/tcp"), QStringLiteral("/proc/net/tcp6"),
                                       QStringLiteral("/proc/self/status"));
}

} // namespace

class TestWineHostListenerOwnerLookup : public QObject {
    Q_OBJECT

private slots:
    void effectiveUidIsTheSecondOfTheUidLine_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<int>("expected");
        QTest::newRow("status") << statusText << 1001;
        QTest::newRow("spaces") << QByteArray("Uid: 0 0 0 0") << 0;
        QTest::newRow("no uid line") << QByteArray("Name:\tkiosk.exe\nGid:\t5\t6\t7\t8\n") << -1;
        // A lone real uid must not stand in for the missing effective one: the answer is no uid,
        // not 1000.
        QTest::newRow("real uid only") << QByteArray("Uid:\t1000\n") << -1;
        QTest::newRow("not a number") << QByteArray("Uid:\t1000\tx\t1000\t1000\n") << -1;
        // Taken as unsigned without a check, -1 would wrap to 4294967295 and look like a real
        // account.
        QTest::newRow("negative") << QByteArray("Uid:\t1000\t-1\t1000\t1000\n") << -1;
        QTest::newRow("empty") << QByteArray() << -1;
    }

    void effectiveUidIsTheSecondOfTheUidLine()
    {
        QFETCH(QByteArray, status);
        QFETCH(int, expected);
        const std::optional<uint> uid = ProcStatusFile::effectiveUid(status);
        // The table writes "no uid" as -1, since an int column cannot hold an empty optional. Uid
        // 0 is a value of its own: 0 >= 0 demands a result, so root is not confused with a failed
        // read.
        QCOMPARE(uid.has_value(), expected >= 0);
        if (uid) {
            QCOMPARE(*uid, uint(expected));
        }
    }

    void ownStatusNamesTheEffectiveUser()
    {
        QCOMPARE(ProcStatusFile::readEffectiveUid(QStringLiteral("/proc/self/status")), std::optional<uint>(geteuid()));
    }

    void trustsRootAndTheOwnUser()
    {
        // Order and duplicates count in this comparison: root comes first, and a run as root gives
        // "0" twice.
        QCOMPARE(hostLookup().trustedOwnerIds(), (QStringList{"0", QString::number(geteuid())}));
    }

    void trustsRootAloneWithoutTheOwnStatus()
    {
        QTemporaryDir folder;
        const WineHostListenerOwnerLookup lookup(QStringLiteral("/proc/net/tcp"), QStringLiteral("/proc/net/tcp6"),
                                                 folder.filePath("missing"));
        // A status file that cannot be read must narrow the trust, not widen it: the list shrinks
        // to root and the kiosk's own user is left out.
        QCOMPARE(lookup.trustedOwnerIds(), QStringList{"0"});
    }

    void ownListenerIsTrustedAsTheDaemon_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("IPv4") << "127.0.0.1";
        QTest::newRow("IPv6") << "::1";
    }

    void ownListenerIsTrustedAsTheDaemon()
    {
        QFETCH(QString, address);
        QTcpServer server;
        // Port 0 lets the system choose a free port, so a failure here points at the address, for
        // example a machine without an IPv6 loopback.
        if (!server.listen(QHostAddress(address), 0)) {
            QSKIP("no such loopback address here");
        }
        const WineHostListenerOwnerLookup lookup = hostLookup();

        // The socket has to be listening while the tables are read, so the server stays open until
        // the checks are done.
        const QList<TcpListener> listeners = lookup.listenersOn(server.serverPort());
        const ListenerOwnerDecision decision = ListenerOwnerDecision::decide(
            listeners, QHostAddress(address), server.serverPort(), lookup.trustedOwnerIds());

        QCOMPARE(listeners.size(), 1);
        QCOMPARE(listeners.first().owner.id, QString::number(geteuid()));
        QVERIFY2(decision.allowed, qPrintable(decision.owner));
        QCOMPARE(decision.owner, "uid " + QString::number(geteuid()));
    }

    void anotherAccountsListenerIsRefused()
    {
        // Starting a listener under another uid takes root. In such a run the trusted ids are "0"
        // twice, so a different account's listener matches neither.
        if (!ImpostorProcess::canRunAsAnotherAccount()) {
            QSKIP("only root can listen as another account");
        }
        ImpostorProcess impostor;
        const quint16 port = impostor.listen("127.0.0.1", 0);
        QVERIFY(port != 0);
        // The entry belongs to the C library and must not be freed; it is null when the account
        // does not exist.
        const passwd *account = getpwnam(ImpostorProcess::account);
        QVERIFY(account);
        const WineHostListenerOwnerLookup lookup = hostLookup();

        const ListenerOwnerDecision decision = ListenerOwnerDecision::decide(
            lookup.listenersOn(port), QHostAddress::LocalHost, port, lookup.trustedOwnerIds());

        QVERIFY(!decision.allowed);
        QCOMPARE(decision.owner, "uid " + QString::number(account->pw_uid));
    }

    void unreadableTablesLeaveTheOwnerUnknown()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        QTemporaryDir folder;
        // Only the two tables are missing; the status file is readable, so the own uid is still
        // trusted. The listener is the test's own and would be allowed if it were found, which
        // pins the refusal on the unknown owner.
        const WineHostListenerOwnerLookup lookup(folder.filePath("tcp"), folder.filePath("tcp6"),
                                                 QStringLiteral("/proc/self/status"));

        const ListenerOwnerDecision decision = ListenerOwnerDecision::decide(
            lookup.listenersOn(server.serverPort()), QHostAddress::LocalHost, server.serverPort(),
            lookup.trustedOwnerIds());

        QVERIFY(!decision.allowed);
        QCOMPARE(decision.owner, "unknown");
    }
};

QTEST_GUILESS_MAIN(TestWineHostListenerOwnerLookup)
#include "tst_wine_host_listener_owner_lookup.moc"

// The Linux table of listening sockets: the kernel's text and the live tables.

#include "zpcld/listener_owner/linux/proc_net_listener_owner_lookup.h"
#include "zpcld/listener_owner/proc_net_tcp_table.h"

#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <pwd.h>
#include <unistd.h>

namespace {

// Checks how listening TCP sockets and their owners are read from text in the form of
// /proc/net/tcp. Two fixed samples, one per address family, go straight into the parser and also
// through temporary files into the lookup. Other tests let a default-built lookup find a socket
// that the test opened itself. Listeners are compared as short texts in table order, so a change
// of order fails as well as a wrong value.
const QByteArray ipv4Table =
    "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
    "   0: 0100007F:4E34 00000000:0000 0A 00000000:00000000 00:00000000 00000000     0        0 273 1 0 100 0 0 10 0\n"
    "   1: 00000000:4E35 00000000:0000 0A 00000000:00000000 00:00000000 00000000 65534        0 274 1 0 100 0 0 10 0\n"
    "   2: 0100007F:4E34 0100007F:C350 01 00000000:00000000 00:00000000 00000000  1000        0 275 1 0 20 4 30 10 -1\n"
    "   3: 0100007F:ZZZZ 00000000:0000 0A 00000000:00000000 00:00000000 00000000     0        0 276 1 0 100 0 0 10 0\n"
    "   4: 0100007F:4E36\n";

// An IPv6 address is printed as four 32-bit words in host byte order, so the words FFFF0000
// 0100007F at the end of row 1 mean ::ffff:127.0.0.1.
const QByteArray ipv6Table =
    "  sl  local_address                         remote_address                        st tx_queue rx_queue tr "
    "tm->when retrnsmt   uid  timeout inode\n"
    "   0: 00000000000000000000000001000000:4E34 00000000000000000000000000000000:0000 0A 00000000:00000000 "
    "00:00000000 00000000  1000        0 29173 1 0 100 0 0 10 0\n"
    "   1: 0000000000000000FFFF00000100007F:4E34 00000000000000000000000000000000:0000 0A 00000000:00000000 "
    "00:00000000 00000000    33        0 29174 1 0 100 0 0 10 0\n"
    "   2: 00000000000000000000000000000000:4E35 00000000000000000000000000000000:0000 0A 00000000:00000000 "
    "00:00000000 00000000     0        0 29175 1 0 100 0 0 10 0\n";

QString describe(const TcpListener &listener)
{
    return listener.address.toString() + QLatin1Char(' ') + QString::number(listener.port) + QLatin1Char(' ')
           + listener.owner.id;
}

QStringList describeAll(const QList<TcpListener> &listeners)
{
    QStringList result;
    for (const TcpListener &listener : listeners) {
        result.append(describe(listener));
    }
    return result;
}

// The result of getpwuid() lies in storage that later calls reuse, so the name is copied at once.
// A uid without an account gives an empty name.
QString userName(uid_t uid)
{
    const passwd *entry = getpwuid(uid);
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

} // namespace

class TestProcNetListenerOwnerLookup : public QObject {
    Q_OBJECT

private slots:
    // A skip here skips every test in the class.
    void initTestCase()
    {
        if (QSysInfo::ByteOrder != QSysInfo::LittleEndian) {
            QSKIP("the sample tables are a little-endian kernel's");
        }
    }

    void readsListeningSocketsOnly_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QStringList>("expected");
        // Ports are hexadecimal: 4E34 is 20020 and 4E35 is 20021. Only state 0A is listening, so
        // row 2 with state 01 is dropped, as are the unreadable port in row 3 and the cut-off row
        // 4.
        QTest::newRow("IPv4") << ipv4Table << QStringList{"127.0.0.1 20020 0", "0.0.0.0 20021 65534"};
        QTest::newRow("IPv6") << ipv6Table
                              << QStringList{"::1 20020 1000", "::ffff:127.0.0.1 20020 33", ":: 20021 0"};
        QTest::newRow("empty") << QByteArray() << QStringList{};
    }

    void readsListeningSocketsOnly()
    {
        QFETCH(QByteArray, table);
        QFETCH(QStringList, expected);
        QCOMPARE(describeAll(ProcNetTcpTable::parse(table)), expected);
    }

    void listenersOnAPortComeFromBothTables()
    {
        QTemporaryDir folder;
        QFile four(folder.filePath("tcp"));
        QFile six(folder.filePath("tcp6"));
        QVERIFY(four.open(QIODevice::WriteOnly) && four.write(ipv4Table) == ipv4Table.size());
        QVERIFY(six.open(QIODevice::WriteOnly) && six.write(ipv6Table) == ipv6Table.size());
        // Closing flushes the buffered text to disk; without it the lookup could read an empty or
        // partial table.
        four.close();
        six.close();
        const ProcNetListenerOwnerLookup lookup(four.fileName(), six.fileName());

        // IPv4 listeners come before IPv6 ones, and the first() and last() checks below rely on
        // that.
        QCOMPARE(describeAll(lookup.listenersOn(20021)), (QStringList{"0.0.0.0 20021 65534", ":: 20021 0"}));
        const QList<TcpListener> listeners = lookup.listenersOn(20021);
        QCOMPARE(listeners.first().owner.name, userName(65534));
        QCOMPARE(listeners.last().owner.name, userName(0));
    }

    void aMissingIpv6TableMeansNoIpv6Listeners()
    {
        QTemporaryDir folder;
        QFile four(folder.filePath("tcp"));
        QVERIFY(four.open(QIODevice::WriteOnly) && four.write(ipv4Table) == ipv4Table.size());
        four.close();
        // The second path is never created, and the lookup must still return what the IPv4 table
        // holds.
        const ProcNetListenerOwnerLookup lookup(four.fileName(), folder.filePath("missing"));
        QCOMPARE(describeAll(lookup.listenersOn(20020)), QStringList{"127.0.0.1 20020 0"});
    }

    void ownListenersAreTheOwnUsers_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("IPv4") << "127.0.0.1";
        QTest::newRow("IPv6") << "::1";
    }

    void ownListenersAreTheOwnUsers()
    {
        QFETCH(QString, address);
        QTcpServer server;
        // Port 0 lets the system pick a free port, which serverPort() reports afterwards.
        if (!server.listen(QHostAddress(address), 0)) {
            QSKIP("no such loopback address here");
        }
        const ProcNetListenerOwnerLookup lookup;

        const QList<TcpListener> listeners = lookup.listenersOn(server.serverPort());

        QCOMPARE(listeners.size(), 1);
        QCOMPARE(listeners.first().address, QHostAddress(address));
        // The kernel files a socket under the effective user, hence geteuid() and not getuid().
        QCOMPARE(listeners.first().owner.id, QString::number(geteuid()));
        QCOMPARE(listeners.first().owner.name, userName(geteuid()));
    }

    void trustsRootAndItsOwnUser()
    {
        // Run as root, the expected list is "0" twice, so duplicates must stay in.
        QCOMPARE(ProcNetListenerOwnerLookup().trustedOwnerIds(), (QStringList{"0", QString::number(geteuid())}));
    }
};

QTEST_GUILESS_MAIN(TestProcNetListenerOwnerLookup)
#include "tst_proc_net_listener_owner_lookup.moc"

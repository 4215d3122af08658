/*
 * Checks which addresses of a machine's network interfaces are listed as reachable. A table feeds
 * hand-made interface lists to the static filter and compares the result entry by entry, in order.
 * A final case asks the real system through a finder object and checks the rule on whatever comes
 * back.
 */
#include "services/platform/network_ip_address_finder.h"

#include <QtTest>

#include <initializer_list>

// QTest columns carry their values as meta types, so both list types are declared before a column
// or QFETCH uses them.
Q_DECLARE_METATYPE(QList<NetworkInterfaceAddresses>)
Q_DECLARE_METATYPE(QList<IpAddress>)

namespace {

NetworkInterfaceAddresses networkInterface(const char *name, bool up, bool loopback,
                                           std::initializer_list<const char *> addresses)
{
    // The address list starts empty and is filled below in the order given; the expected results
    // rely on that order.
    NetworkInterfaceAddresses result{QString::fromLatin1(name), up, loopback, {}};
    for (const char *address : addresses) {
        result.addresses.append(QHostAddress(QString::fromLatin1(address)));
    }
    return result;
}

IpAddress found(const char *address, const char *interfaceName)
{
    return {QString::fromLatin1(address), QString::fromLatin1(interfaceName)};
}

} // namespace

class NetworkIpAddressFinderTest : public QObject {
    Q_OBJECT

private slots:
    void reachableAddresses_data()
    {
        QTest::addColumn<QList<NetworkInterfaceAddresses>>("interfaces");
        QTest::addColumn<QList<IpAddress>>("expected");
        const char *ethernet = "Ethernet";
        const char *wifi = "Wi-Fi";
        // One interface with two addresses gives two entries that share its name, the IPv4 one
        // first because it was listed first.
        QTest::newRow("both families of an interface, in order")
            << QList{networkInterface(ethernet, true, false, {"192.168.1.20", "2001:db8::20"})}
            << QList<IpAddress>{found("192.168.1.20", ethernet), found("2001:db8::20", ethernet)};
        QTest::newRow("loopback interface left out")
            << QList{networkInterface("Loopback", true, true, {"127.0.0.1", "::1"}),
                     networkInterface(wifi, true, false, {"10.0.0.5"})}
            << QList<IpAddress>{found("10.0.0.5", wifi)};
        // Covers both families: fe80:: is link-local in IPv6 and 169.254.x.x in IPv4. The ordinary
        // address comes last, so the filter has to go on after leaving entries out.
        QTest::newRow("link-local addresses left out")
            << QList{networkInterface(ethernet, true, false, {"fe80::1c2d:3e4f", "169.254.10.20", "172.16.0.9"})}
            << QList<IpAddress>{found("172.16.0.9", ethernet)};
        QTest::newRow("an interface that is down left out")
            << QList{networkInterface(ethernet, false, false, {"192.168.1.20"}),
                     networkInterface(wifi, true, false, {"10.0.0.5"})}
            << QList<IpAddress>{found("10.0.0.5", wifi)};
        QTest::newRow("a loopback address on an ordinary interface left out")
            << QList{networkInterface(ethernet, true, false, {"127.0.0.2", "192.168.1.20"})}
            << QList<IpAddress>{found("192.168.1.20", ethernet)};
        QTest::newRow("nothing reachable") << QList{networkInterface("Loopback", true, true, {"127.0.0.1"})}
                                           << QList<IpAddress>{};
    }

    void reachableAddresses()
    {
        QFETCH(QList<NetworkInterfaceAddresses>, interfaces);
        QFETCH(QList<IpAddress>, expected);
        const QList<IpAddress> result = NetworkIpAddressFinder::reachableAddresses(interfaces);
        // Compared before the loop because a failed QCOMPARE leaves the function; the index then
        // stays within both lists.
        QCOMPARE(result.size(), expected.size());
        for (qsizetype i = 0; i < result.size(); ++i) {
            QCOMPARE(result.at(i).address, expected.at(i).address);
            QCOMPARE(result.at(i).interfaceName, expected.at(i).interfaceName);
        }
    }

    // This machine's own list holds none of the left-out kinds.
    void systemListHoldsNoLoopbackOrLinkLocal()
    {
        NetworkIpAddressFinder finder;
        // The content depends on the machine, so the case checks a property and no fixed values.
        // An empty list passes.
        for (const IpAddress &listed : finder.findMyIps()) {
            const QHostAddress address(listed.address);
            QVERIFY2(!address.isLoopback() && !address.isLinkLocal(), qPrintable(listed.address));
        }
    }
};

QTEST_GUILESS_MAIN(NetworkIpAddressFinderTest)
#include "network_ip_address_finder_test.moc"

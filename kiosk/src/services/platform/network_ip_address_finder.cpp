/*
 * Works in two steps: findMyIps() copies what Qt knows of the system's interfaces into plain
 * structs, and reachableAddresses() filters them without touching the system. The order of
 * interfaces and addresses is kept.
 */
#include "services/platform/network_ip_address_finder.h"

#include <QNetworkInterface>

QList<IpAddress> NetworkIpAddressFinder::findMyIps()
{
    QList<NetworkInterfaceAddresses> interfaces;
    const auto systemInterfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &networkInterface : systemInterfaces) {
        NetworkInterfaceAddresses entry;
        entry.name = networkInterface.humanReadableName();
        entry.up = networkInterface.flags().testFlag(QNetworkInterface::IsUp);
        entry.loopback = networkInterface.flags().testFlag(QNetworkInterface::IsLoopBack);
        const auto addressEntries = networkInterface.addressEntries();
        for (const QNetworkAddressEntry &addressEntry : addressEntries) {
            entry.addresses.append(addressEntry.ip());
        }
        interfaces.append(entry);
    }
    return reachableAddresses(interfaces);
}

QList<IpAddress> NetworkIpAddressFinder::reachableAddresses(const QList<NetworkInterfaceAddresses> &interfaces)
{
    QList<IpAddress> result;
    for (const NetworkInterfaceAddresses &networkInterface : interfaces) {
        if (!networkInterface.up || networkInterface.loopback) {
            continue;
        }
        for (const QHostAddress &address : networkInterface.addresses) {
            if (!address.isLoopback() && !address.isLinkLocal()) {
                result.append({address.toString(), networkInterface.name});
            }
        }
    }
    return result;
}

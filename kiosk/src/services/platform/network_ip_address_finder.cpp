#include "services/platform/network_ip_address_finder.h"

#include <QNetworkInterface>

QList<IpAddress> NetworkIpAddressFinder::findMyIps()
{
    QList<IpAddress> result;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &networkInterface : interfaces) {
        const auto entries = networkInterface.addressEntries();
        for (const QNetworkAddressEntry &entry : entries) {
            result.append({entry.ip().toString(), networkInterface.humanReadableName()});
        }
    }
    return result;
}

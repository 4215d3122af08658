#pragma once

#include "services/platform/ip_address_finder.h"

#include <QHostAddress>

// One network interface as the system reports it.
struct NetworkInterfaceAddresses {
    QString name;
    bool up = false;
    bool loopback = false;
    QList<QHostAddress> addresses;
};

// The system's network interfaces, in the order the system gives them.
class NetworkIpAddressFinder : public IpAddressFinder {
public:
    QList<IpAddress> findMyIps() override;

    // The addresses a helpdesk asks for: those of interfaces that are up,
    // without loopback and link-local addresses, in the interfaces' order.
    static QList<IpAddress> reachableAddresses(const QList<NetworkInterfaceAddresses> &interfaces);
};

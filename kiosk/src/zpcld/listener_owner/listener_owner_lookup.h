#pragma once

#include "zpcld/listener_owner/tcp_listener.h"

#include <QList>
#include <QStringList>

#include <memory>

// Tells who holds a local TCP port: the system's table of listening sockets
// with the account of each, and the accounts the kiosk trusts to be its daemon.
class ListenerOwnerLookup {
public:
    virtual ~ListenerOwnerLookup() = default;

    // The listening sockets on the port, on any address.
    virtual QList<TcpListener> listenersOn(quint16 port) const = 0;
    // The identities of the system account and of the account the kiosk runs as.
    virtual QStringList trustedOwnerIds() const = 0;
};

// The lookup of the platform the kiosk is built for.
std::unique_ptr<ListenerOwnerLookup> createSystemListenerOwnerLookup();

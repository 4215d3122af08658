#pragma once

#include "zpcld/listener_owner/tcp_listener.h"

#include <QList>
#include <QStringList>

// Whether the socket that accepted a connection to peer:port belongs to a
// trusted account, judged from the table of listening sockets.
struct ListenerOwnerDecision {
    bool allowed = false;
    // The owner's name (or identity); "unknown" when no listener holds the port.
    QString owner;

    // The listener that takes the connection is the one bound to the peer's
    // own address, else the wildcard of the peer's family, else (for an IPv4
    // peer) the IPv6 wildcard: the order in which the system picks one. When
    // several share the deciding rank, each of them must be trusted.
    static ListenerOwnerDecision decide(const QList<TcpListener> &listeners, const QHostAddress &peer, quint16 port,
                                        const QStringList &trustedOwnerIds);
};

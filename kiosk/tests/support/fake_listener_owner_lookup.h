/*
 * Answers a port query with every matching entry of the test's list, in list order, or with an
 * empty list when none matches. The trusted owner ids are a separate list that does not affect the
 * query.
 */
#pragma once

#include "zpcld/listener_owner/listener_owner_lookup.h"

// A table of listening sockets set by the test.
class FakeListenerOwnerLookup : public ListenerOwnerLookup {
public:
    QList<TcpListener> listeners;
    QStringList trusted{QStringLiteral("S-1-5-18"), QStringLiteral("S-1-5-21-7-8-9-1000")};

    QList<TcpListener> listenersOn(quint16 port) const override
    {
        QList<TcpListener> result;
        for (const TcpListener &listener : listeners) {
            if (listener.port == port) {
                result.append(listener);
            }
        }
        return result;
    }
    QStringList trustedOwnerIds() const override { return trusted; }
};

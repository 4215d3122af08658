#pragma once

#include "zpcld/listener_owner/listener_owner_lookup.h"

#include <QString>

// The listening sockets of the Unix host that Wine runs the kiosk on, read
// from the host kernel's tables through Wine's drive of the host's root.
// Wine's TCP table names no listener's process (every owner is process 0),
// but under Wine the kiosk is a host process, and so is the daemon: their
// sockets are the host's, owned by Unix users. Trusted, as on Linux: root
// and the kiosk's own effective user.
class WineHostListenerOwnerLookup : public ListenerOwnerLookup {
public:
    // The host's files to read; tests hand in files of their own.
    explicit WineHostListenerOwnerLookup(QString ipv4Table = QStringLiteral("Z:/proc/net/tcp"),
                                         QString ipv6Table = QStringLiteral("Z:/proc/net/tcp6"),
                                         QString ownStatus = QStringLiteral("Z:/proc/self/status"));

    // Owners are named "uid <number>".
    QList<TcpListener> listenersOn(quint16 port) const override;
    // Root alone when the kiosk's own uid cannot be read.
    QStringList trustedOwnerIds() const override;

private:
    QString m_ipv4Table;
    QString m_ipv6Table;
    QString m_ownStatus;
};

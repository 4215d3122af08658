#pragma once

#include "zpcld/listener_owner/listener_owner_lookup.h"

#include <QString>

// Reads the listening sockets and their owners' uids from the kernel's tables
// (/proc/net/tcp and /proc/net/tcp6). Trusted: root and the kiosk's own
// effective user.
class ProcNetListenerOwnerLookup : public ListenerOwnerLookup {
public:
    // The tables to read; tests hand in files of their own.
    explicit ProcNetListenerOwnerLookup(QString ipv4Table = QStringLiteral("/proc/net/tcp"),
                                        QString ipv6Table = QStringLiteral("/proc/net/tcp6"));

    QList<TcpListener> listenersOn(quint16 port) const override;
    QStringList trustedOwnerIds() const override;

private:
    QString m_ipv4Table;
    QString m_ipv6Table;
};

/*
 * Lists the listeners on one port from the host kernel's IPv4 and IPv6 tables, and names the uids
 * that count as trusted.
 */
#include "zpcld/listener_owner/windows/wine_host_listener_owner_lookup.h"

#include "zpcld/listener_owner/proc_net_tcp_table.h"
#include "zpcld/listener_owner/proc_status_file.h"

#include <optional>

WineHostListenerOwnerLookup::WineHostListenerOwnerLookup(QString ipv4Table, QString ipv6Table, QString ownStatus)
    : m_ipv4Table(std::move(ipv4Table))
    , m_ipv6Table(std::move(ipv6Table))
    , m_ownStatus(std::move(ownStatus))
{
}

QList<TcpListener> WineHostListenerOwnerLookup::listenersOn(quint16 port) const
{
    QList<TcpListener> result;
    // Tables that cannot be read list nobody: the port's holder is unknown.
    for (const QString &table : {m_ipv4Table, m_ipv6Table}) {
        for (TcpListener &listener : ProcNetTcpTable::read(table)) {
            if (listener.port != port) {
                continue;
            }
            // Only the label gets the prefix. The id stays a bare uid, so that it can be matched
            // with the decimal texts of trustedOwnerIds.
            listener.owner.name = QStringLiteral("uid ") + listener.owner.id;
            result.append(std::move(listener));
        }
    }
    return result;
}

QStringList WineHostListenerOwnerLookup::trustedOwnerIds() const
{
    QStringList trusted{QStringLiteral("0")};
    // The effective uid, not the real one, is the user that sockets opened by the process belong
    // to.
    if (const std::optional<uint> own = ProcStatusFile::readEffectiveUid(m_ownStatus)) {
        trusted.append(QString::number(*own));
    }
    return trusted;
}

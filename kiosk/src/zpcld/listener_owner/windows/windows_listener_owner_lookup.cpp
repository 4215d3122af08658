/*
 * Finds the TCP listeners on one port and the account behind each, by joining rows of the system's
 * TCP table with the SID of the process each row names. The trusted ids are SIDs in text form too,
 * so an owner's id can be compared with them directly. The factory at the end picks this lookup
 * or, under Wine, the one that reads the host's tables.
 */
#include "zpcld/listener_owner/windows/windows_listener_owner_lookup.h"

#include "zpcld/listener_owner/windows/wine_host_listener_owner_lookup.h"

#include "account_sid.h"
#include "tcp_listener_table.h"
#include "wine_detection.h"

#include <QHash>

namespace {

QHostAddress addressOf(const TcpListenerRow &row)
{
    if (row.ipv6) {
        return QHostAddress(row.address.data());
    }
    const auto &bytes = row.address;
    // QHostAddress takes an IPv4 address as a number with the first octet on top: 127, 0, 0, 1
    // becomes 0x7F000001.
    return QHostAddress((quint32(bytes[0]) << 24) | (quint32(bytes[1]) << 16) | (quint32(bytes[2]) << 8)
                        | quint32(bytes[3]));
}

ListenerOwner ownerOf(unsigned long pid)
{
    std::wstring sid;
    if (readProcessAccountSid(pid, sid) != 0) {
        // Counted as nobody the kiosk trusts.
        return {QStringLiteral("process %1").arg(pid), {}};
    }
    return {QString::fromStdWString(sid), QString::fromStdWString(accountNameOfSid(sid))};
}

} // namespace

QList<TcpListener> WindowsListenerOwnerLookup::listenersOn(quint16 port) const
{
    std::vector<TcpListenerRow> rows;
    readTcpListeners(rows);
    QList<TcpListener> listeners;
    // One process may hold several sockets on the port, so its account is looked up once per call.
    // A cache kept longer could name the wrong account after the system reuses a pid.
    QHash<unsigned long, ListenerOwner> owners;
    for (const TcpListenerRow &row : rows) {
        if (row.port != port) {
            continue;
        }
        if (!owners.contains(row.pid)) {
            owners.insert(row.pid, ownerOf(row.pid));
        }
        listeners.append(TcpListener{addressOf(row), row.port, owners.value(row.pid)});
    }
    return listeners;
}

QStringList WindowsListenerOwnerLookup::trustedOwnerIds() const
{
    QStringList trusted{QString::fromWCharArray(localSystemSid)};
    std::wstring own;
    if (readOwnAccountSid(own) == 0) {
        trusted.append(QString::fromStdWString(own));
    }
    return trusted;
}

std::unique_ptr<ListenerOwnerLookup> createSystemListenerOwnerLookup()
{
    // Wine's TCP table names no listener's process; the host's tables do.
    if (isRunningUnderWine()) {
        return std::make_unique<WineHostListenerOwnerLookup>();
    }
    return std::make_unique<WindowsListenerOwnerLookup>();
}

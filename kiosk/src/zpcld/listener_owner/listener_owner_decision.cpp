/*
 * Judges who answers on a port by sorting its listeners into ranks of address match and looking at
 * the best rank that has any. Peer and listener addresses are normalised first, so an IPv4 address
 * and its IPv6-mapped form compare as equal.
 */
#include "zpcld/listener_owner/listener_owner_decision.h"

#include <array>

namespace {

// IPv4-mapped IPv6 addresses (::ffff:a.b.c.d) as IPv4; scope ids dropped.
QHostAddress normalised(QHostAddress address)
{
    address.setScopeId({});
    if (address.protocol() != QAbstractSocket::IPv6Protocol) {
        return address;
    }
    const Q_IPV6ADDR bytes = address.toIPv6Address();
    for (int i = 0; i < 10; ++i) {
        if (bytes[i] != 0) {
            return address;
        }
    }
    if (bytes[10] != 0xff || bytes[11] != 0xff) {
        return address;
    }
    return QHostAddress((quint32(bytes[12]) << 24) | (quint32(bytes[13]) << 16) | (quint32(bytes[14]) << 8)
                        | quint32(bytes[15]));
}

bool isIpv4(const QHostAddress &address)
{
    return address.protocol() == QAbstractSocket::IPv4Protocol;
}

// How closely a listener's address matches the peer: 0 for its own address,
// 1 for its family's wildcard, 2 for the IPv6 wildcard taking IPv4; -1 when
// it cannot take the connection.
int rankOf(const QHostAddress &listener, const QHostAddress &peer)
{
    if (listener == peer) {
        return 0;
    }
    if (isIpv4(peer)) {
        if (listener == QHostAddress(QHostAddress::AnyIPv4)) {
            return 1;
        }
        return listener == QHostAddress(QHostAddress::AnyIPv6) ? 2 : -1;
    }
    return listener == QHostAddress(QHostAddress::AnyIPv6) ? 1 : -1;
}

} // namespace

ListenerOwnerDecision ListenerOwnerDecision::decide(const QList<TcpListener> &listeners, const QHostAddress &peer,
                                                    quint16 port, const QStringList &trustedOwnerIds)
{
    const QHostAddress peerAddress = normalised(peer);
    // Holds pointers into the caller's list, which outlives this call.
    std::array<QList<const TcpListener *>, 3> ranks;
    for (const TcpListener &listener : listeners) {
        if (listener.port != port) {
            continue;
        }
        const int rank = rankOf(normalised(listener.address), peerAddress);
        if (rank >= 0) {
            ranks[std::size_t(rank)].append(&listener);
        }
    }
    for (const auto &holders : ranks) {
        if (holders.isEmpty()) {
            continue;
        }
        for (const TcpListener *holder : holders) {
            if (!trustedOwnerIds.contains(holder->owner.id)) {
                return {false, holder->owner.displayName()};
            }
        }
        return {true, holders.first()->owner.displayName()};
    }
    return {false, QStringLiteral("unknown")};
}

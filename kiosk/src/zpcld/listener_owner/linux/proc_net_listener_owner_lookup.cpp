/*
 * Finds the listeners on a port by reading the IPv4 table, then the IPv6 one, and adds an account
 * name to each uid found. Trusted ids are decimal uids as text, the same form as the owner ids
 * from the tables, so the two can be compared directly.
 */
#include "zpcld/listener_owner/linux/proc_net_listener_owner_lookup.h"

#include "zpcld/listener_owner/proc_net_tcp_table.h"

#include <QHash>

#include <pwd.h>
#include <unistd.h>

namespace {

QString userName(const QString &uidText)
{
    bool ok = false;
    const uid_t uid = uidText.toUInt(&ok);
    if (!ok) {
        return {};
    }
    // sysconf() gives -1 when the system sets no limit; 16384 bytes are used then.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    QByteArray buffer(size > 0 ? size : 16384, Qt::Uninitialized);
    passwd entry{};
    passwd *found = nullptr;
    // A uid without an account returns 0 but leaves found null, so both are checked.
    if (getpwuid_r(uid, &entry, buffer.data(), size_t(buffer.size()), &found) != 0 || !found) {
        return {};
    }
    return QString::fromLocal8Bit(found->pw_name);
}

} // namespace

ProcNetListenerOwnerLookup::ProcNetListenerOwnerLookup(QString ipv4Table, QString ipv6Table)
    : m_ipv4Table(std::move(ipv4Table))
    , m_ipv6Table(std::move(ipv6Table))
{
}

QList<TcpListener> ProcNetListenerOwnerLookup::listenersOn(quint16 port) const
{
    QList<TcpListener> result;
    QHash<QString, QString> names;
    for (const QString &table : {m_ipv4Table, m_ipv6Table}) {
        // A missing table (no IPv6 on this machine) lists nobody.
        for (TcpListener &listener : ProcNetTcpTable::read(table)) {
            if (listener.port != port) {
                continue;
            }
            const QString &id = listener.owner.id;
            // Tests for the key, not the name, so a uid without a name is also looked up just once
            // per call.
            if (!names.contains(id)) {
                names.insert(id, userName(id));
            }
            listener.owner.name = names.value(id);
            result.append(std::move(listener));
        }
    }
    return result;
}

QStringList ProcNetListenerOwnerLookup::trustedOwnerIds() const
{
    return {QStringLiteral("0"), QString::number(geteuid())};
}

std::unique_ptr<ListenerOwnerLookup> createSystemListenerOwnerLookup()
{
    return std::make_unique<ProcNetListenerOwnerLookup>();
}

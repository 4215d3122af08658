/*
 * Turns the text of a kernel socket table into listeners, one line at a time. A line that is not a
 * listening socket or cannot be parsed is skipped, and the lines after it are still read.
 */
#include "zpcld/listener_owner/proc_net_tcp_table.h"

#include <QFile>

#include <cstring>
#include <optional>

namespace {

constexpr QByteArrayView listenState = "0A";

// The words of an address as the kernel prints them (each one "%08X" of a
// word in the machine's byte order), back to the address's bytes.
std::optional<QHostAddress> addressFromHex(QByteArrayView hex)
{
    if (hex.size() != 8 && hex.size() != 32) {
        return std::nullopt;
    }
    quint8 bytes[16] = {};
    for (qsizetype word = 0; word * 8 < hex.size(); ++word) {
        bool ok = false;
        const quint32 value = hex.sliced(word * 8, 8).toUInt(&ok, 16);
        if (!ok) {
            return std::nullopt;
        }
        std::memcpy(bytes + word * 4, &value, sizeof value);
    }
    if (hex.size() == 8) {
        return QHostAddress((quint32(bytes[0]) << 24) | (quint32(bytes[1]) << 16) | (quint32(bytes[2]) << 8)
                            | quint32(bytes[3]));
    }
    return QHostAddress(bytes);
}

std::optional<TcpListener> listenerFromLine(QByteArrayView line)
{
    // sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid ...
    const QList<QByteArray> fields = line.toByteArray().simplified().split(' ');
    // Also drops the table's heading, whose fourth word is "st".
    if (fields.size() < 8 || fields.at(3) != listenState) {
        return std::nullopt;
    }
    const QByteArray &local = fields.at(1);
    const qsizetype colon = local.indexOf(':');
    if (colon < 0) {
        return std::nullopt;
    }
    const std::optional<QHostAddress> address = addressFromHex(QByteArrayView(local).first(colon));
    bool portOk = false;
    // Parsed wider than a port, hence the range check before the cast below. For "0100007F:0277"
    // the port is 0x277, or 631.
    const uint port = local.mid(colon + 1).toUInt(&portOk, 16);
    bool uidOk = false;
    const uint uid = fields.at(7).toUInt(&uidOk, 10);
    if (!address || !portOk || port > 0xffff || !uidOk) {
        return std::nullopt;
    }
    return TcpListener{*address, quint16(port), ListenerOwner{QString::number(uid), {}}};
}

} // namespace

QList<TcpListener> ProcNetTcpTable::parse(QByteArrayView text)
{
    QList<TcpListener> listeners;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        // A last line without a newline runs to the end of the text.
        if (end < 0) {
            end = text.size();
        }
        if (auto listener = listenerFromLine(text.sliced(start, end - start))) {
            listeners.append(std::move(*listener));
        }
        start = end + 1;
    }
    return listeners;
}

QList<TcpListener> ProcNetTcpTable::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return parse(file.readAll());
}

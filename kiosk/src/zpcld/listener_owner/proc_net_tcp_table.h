#pragma once

#include "zpcld/listener_owner/tcp_listener.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

// The Linux kernel's table of TCP sockets (/proc/net/tcp, /proc/net/tcp6).
class ProcNetTcpTable {
public:
    // The listening sockets of one table as the kernel writes it: addresses as
    // words in the machine's byte order, ports in hexadecimal, state 0A for
    // LISTEN, the owner's uid as a decimal. Owners carry no name here.
    static QList<TcpListener> parse(QByteArrayView text);

    // The listening sockets of the table in the file; none when it cannot be
    // read.
    static QList<TcpListener> read(const QString &path);
};

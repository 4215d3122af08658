#pragma once

#include <QHostAddress>
#include <QString>

// The account that owns a listening socket: its system identity (a uid or a
// SID in text form) and, where the system knows one, its name.
struct ListenerOwner {
    QString id;
    QString name;

    // The name, else the identity.
    QString displayName() const { return name.isEmpty() ? id : name; }
};

// A TCP socket in the listening state.
struct TcpListener {
    QHostAddress address;
    quint16 port = 0;
    ListenerOwner owner;
};

#pragma once

#include <QString>

#include <optional>

class QLocalSocket;

// Whether the process at the other end of a connected local socket runs as
// this process's user: on Linux the peer's credentials of the socket, on
// Windows the account of the pipe's client (on a server's socket) or server
// (on a client's). Returns the peer's other account, or why it could not be
// read; nothing when it is this user.
std::optional<QString> peerOfAnotherAccount(const QLocalSocket &socket);

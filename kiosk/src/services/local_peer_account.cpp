/*
 * Compares the account behind a connected local socket with the one this process runs as, using
 * the means of each platform. Every failure to find out returns a text, just as a different
 * account does, so an empty result occurs only after the two accounts compared equal. The text is
 * meant for reading, not for parsing.
 */
#include "services/local_peer_account.h"

#include <QLocalSocket>

#ifdef _WIN32
#include "account_sid.h"
#include "pipe_peer.h"
#else
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

std::optional<QString> peerOfAnotherAccount(const QLocalSocket &socket)
{
    const qintptr descriptor = socket.socketDescriptor();
    // Qt reports -1 when there is no native handle, which leaves nothing to query.
    if (descriptor == -1) {
        return QStringLiteral("the socket is not connected");
    }
#ifdef _WIN32
    std::wstring own;
    if (const unsigned long error = readOwnAccountSid(own); error != 0) {
        return QStringLiteral("cannot read this process's account (system error ") + QString::number(error) +
               QLatin1Char(')');
    }
    std::wstring peer;
    if (const unsigned long error = readPipePeerAccountSid(reinterpret_cast<void *>(descriptor), peer); error != 0) {
        return QStringLiteral("cannot read the account of the other end (system error ") + QString::number(error) +
               QLatin1Char(')');
    }
    if (peer != own) {
        return QStringLiteral("account ") + QString::fromStdWString(peer);
    }
    return std::nullopt;
#elif defined(Q_OS_LINUX)
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    // The kernel supplies these credentials, recorded when the connection was made, so the peer
    // does not state them itself.
    if (::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) {
        return QStringLiteral("cannot read the credentials of the other end: ") +
               QString::fromLocal8Bit(std::strerror(errno));
    }
    // Compares with the effective user id. A peer with id 1001 and process 4242, seen from user
    // 1000, gives "user id 1001, process 4242".
    if (credentials.uid != ::geteuid()) {
        return QStringLiteral("user id ") + QString::number(credentials.uid) + QStringLiteral(", process ") +
               QString::number(credentials.pid);
    }
    return std::nullopt;
#else
    // getpeereid() reports no process id, so this text names only the user.
    uid_t user = 0;
    gid_t group = 0;
    if (::getpeereid(static_cast<int>(descriptor), &user, &group) != 0) {
        return QStringLiteral("cannot read the credentials of the other end: ") +
               QString::fromLocal8Bit(std::strerror(errno));
    }
    if (user != ::geteuid()) {
        return QStringLiteral("user id ") + QString::number(user);
    }
    return std::nullopt;
#endif
}

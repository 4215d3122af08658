/*
 * Lets a later start find the kiosk already running in the same user session and pass its call on.
 * Both sides compute the name with nameForThisSession; the later start uses sendToRunning, the
 * running kiosk holds a lock file and a local server from listen() on. A call is one line of JSON:
 * acceptConnections checks the peer's account, readLines decodes and filters, and deliver runs the
 * handler or holds the call until setHandler sets one. The lock decides who may take the name, so
 * it is taken before the server and released after it.
 */
#include "services/single_instance_channel.h"

#include "diagnostics/logging/logging.h"
#include "services/local_peer_account.h"
#include "services/private_folder.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcessEnvironment>
#include <QThread>

#ifdef _WIN32
#include "account_sid.h"
#else
#include <unistd.h>
#endif

#include <utility>

namespace {

PrefixLogger instanceLog()
{
    return getPrefixLogger(QStringLiteral("[instance] "));
}

// Both starts must see the same variables, or they compute different names. User "user1", session
// "2" and DISPLAY ":0" without Wayland give "user1|2|:0"; an unset variable counts as empty.
QString sessionKey(const QProcessEnvironment &environment)
{
#ifdef _WIN32
    const QString user = environment.value(QStringLiteral("USERDOMAIN")) + QLatin1Char('\\')
                         + environment.value(QStringLiteral("USERNAME"));
    return user + QLatin1Char('|') + environment.value(QStringLiteral("SESSIONNAME"));
#else
    return environment.value(QStringLiteral("USER")) + QLatin1Char('|')
           + environment.value(QStringLiteral("XDG_SESSION_ID")) + QLatin1Char('|')
           + environment.value(QStringLiteral("DISPLAY")) + environment.value(QStringLiteral("WAYLAND_DISPLAY"));
#endif
}

#ifndef _WIN32
// Where QLocalServer puts the socket of a name.
QString socketPath(const QString &name)
{
    return QDir::isAbsolutePath(name) ? name : QDir::temp().filePath(name);
}

// The user's runtime folder when it is set; else a folder of the user's own
// in the shared temporary folder, made private when listening.
QString folderForTheName(const QProcessEnvironment &environment)
{
    const QString runtime = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
    // A relative path, or one that is not an existing folder, counts as unset; user id 1000 then
    // gets kiosk-1000 in the temporary folder.
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir()) {
        return runtime;
    }
    return QDir::temp().filePath(QStringLiteral("kiosk-") + QString::number(::geteuid()));
}
#endif

enum class Peer { none, thisUser, otherAccount };

// Connects the socket to the name and checks whose process answered. An
// answer of another account is cut at once; detail then says whose.
Peer connectAndCheck(QLocalSocket &socket, const QString &name, std::chrono::milliseconds timeout,
                     QString &detail)
{
    socket.connectToServer(name);
    if (!socket.waitForConnected(static_cast<int>(timeout.count()))) {
        // Puts the socket back to unconnected, so that sendToRunning can try again with the same
        // one.
        socket.abort();
        return Peer::none;
    }
    if (const std::optional<QString> other = peerOfAnotherAccount(socket)) {
        socket.abort();
        detail = *other;
        return Peer::otherAccount;
    }
    return Peer::thisUser;
}

} // namespace

SingleInstanceChannel::SingleInstanceChannel(QString name, QObject *parent)
    : QObject(parent)
    , m_name(std::move(name))
    , m_log(instanceLog())
{
}

SingleInstanceChannel::~SingleInstanceChannel()
{
    // The name goes before the lock: whoever takes the lock next finds it free.
    delete m_server;
    m_lock.reset();
}

QString SingleInstanceChannel::nameForThisSession()
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Hashed: user names may hold characters a socket or pipe name cannot.
    const QByteArray hash =
        QCryptographicHash::hash(sessionKey(environment).toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    // 24 of the hash's 64 hex digits: a Unix socket path has room for only about a hundred bytes,
    // folder included.
    const QString name = QStringLiteral("kiosk-") + QString::fromLatin1(hash);
#ifdef _WIN32
    // Pipe names are shared by all users of the machine: the account in the
    // name keeps each user's kiosk apart.
    std::wstring account;
    if (readOwnAccountSid(account) != 0) {
        // An empty name stands for no channel: sendToRunning returns false for it and listen()
        // fails.
        return {};
    }
    return QStringLiteral("kiosk-") + QString::fromStdWString(account) + QLatin1Char('-') + QString::fromLatin1(hash);
#else
    return QDir(folderForTheName(environment)).filePath(name);
#endif
}

QString SingleInstanceChannel::lockFileName(const QString &name)
{
#ifdef _WIN32
    // A pipe is no file: the lock lies in the user's temporary folder.
    QString file = name;
    if (file.startsWith(QStringLiteral("\\\\.\\pipe\\"))) {
        // Drops the nine characters of the prefix, so \\.\pipe\kiosk-a gives kiosk-a.lock.
        // Separators left in the name become "_" below, which keeps the result a single file name.
        file = file.mid(9);
    }
    for (const QChar separator : {QLatin1Char('\\'), QLatin1Char('/'), QLatin1Char(':')}) {
        file.replace(separator, QLatin1Char('_'));
    }
    return QDir::temp().filePath(file + QStringLiteral(".lock"));
#else
    return socketPath(name) + QStringLiteral(".lock");
#endif
}

bool SingleInstanceChannel::sendToRunning(const QString &name, const Message &message,
                                          std::chrono::milliseconds timeout, std::chrono::milliseconds startWait)
{
    if (name.isEmpty()) {
        return false;
    }
    // Gives a kiosk that is still starting time to listen. One try is made even when startWait is
    // 0, and since a try may take the whole timeout, the wait can outlast startWait.
    const QDeadlineTimer startDeadline(startWait);
    QLocalSocket socket;
    QString otherAccount;
    Peer peer = connectAndCheck(socket, name, timeout, otherAccount);
    while (peer == Peer::none && !startDeadline.hasExpired()) {
        QThread::msleep(20);
        peer = connectAndCheck(socket, name, timeout, otherAccount);
    }
    if (peer == Peer::otherAccount) {
        instanceLog().e(QStringLiteral("Not handing the call to a single-instance channel of another account: ") +
                        otherAccount);
    }
    if (peer != Peer::thisUser) {
        return false;
    }
    socket.write(encode(message));
    // True means that the bytes were written to the socket, not that the call was taken: the
    // channel sends no reply.
    const bool written = socket.waitForBytesWritten(static_cast<int>(timeout.count()));
    socket.disconnectFromServer();
    // waitForDisconnected must not be called on a socket that is already unconnected.
    if (socket.state() != QLocalSocket::UnconnectedState) {
        socket.waitForDisconnected(static_cast<int>(timeout.count()));
    }
    return written;
}

SingleInstanceChannel::ListenResult SingleInstanceChannel::listen()
{
    if (m_name.isEmpty()) {
        return fail(QStringLiteral("no name for this session: the user's account cannot be read"));
    }
#ifndef _WIN32
    // Comes before the lock file and the socket, which both lie in this folder: in an open one,
    // other users could put their own there.
    if (const std::optional<QString> problem = ensurePrivateFolder(QFileInfo(socketPath(m_name)).absolutePath())) {
        return fail(*problem);
    }
#endif
    auto lock = std::make_unique<QLockFile>(lockFileName(m_name));
    // Held for as long as this kiosk runs: only an owner that is gone makes
    // it stale, never its age.
    lock->setStaleLockTime(0);
    // Does not wait. LockFailedError means that another process holds the lock; with other errors
    // the kiosk runs without the channel.
    if (!lock->tryLock(0)) {
        if (lock->error() == QLockFile::LockFailedError) {
            return ListenResult::anotherRuns;
        }
        return fail(QStringLiteral("cannot create the lock file ") + lockFileName(m_name));
    }
    // Kept in the member from here on, so that fail() releases it on the later ways out.
    m_lock = std::move(lock);

    // With the lock no other kiosk of this user takes the name now; whoever
    // answers on it still is not ours to replace.
    QLocalSocket probe;
    QString otherAccount;
    switch (connectAndCheck(probe, m_name, std::chrono::milliseconds(500), otherAccount)) {
    case Peer::otherAccount:
        return fail(QStringLiteral("the name is served by another account (") + otherAccount + QLatin1Char(')'));
    case Peer::thisUser:
        // A kiosk that holds no lock (an older one) serves the name.
        m_lock.reset();
        return ListenResult::anotherRuns;
    case Peer::none:
        break;
    }
    if (!takeName()) {
        // errorString() returns a copy, so the reason outlives the server that fail() deletes.
        return fail(m_server->errorString());
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstanceChannel::acceptConnections);
    return ListenResult::listening;
}

bool SingleInstanceChannel::takeName()
{
    delete m_server;
    m_server = new QLocalServer(this);
#ifdef _WIN32
    // An access list that admits this user alone.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
#endif
    if (m_server->listen(m_name)) {
        return true;
    }
    // Other errors would not go away by removing the socket.
    if (m_server->serverError() != QAbstractSocket::AddressInUseError) {
        return false;
    }
    // Nobody answered, and the lock says no kiosk of this user runs: the
    // socket was left by one that crashed.
    QLocalServer::removeServer(m_name);
    // When this fails too, m_server stays, because listen() still reads its error text.
    return m_server->listen(m_name);
}

SingleInstanceChannel::ListenResult SingleInstanceChannel::fail(const QString &reason)
{
    m_log.e(QStringLiteral("Running without the single-instance channel: ") + reason);
    delete m_server;
    m_server = nullptr;
    m_lock.reset();
    return ListenResult::failed;
}

void SingleInstanceChannel::setHandler(Handler handler)
{
    m_handler = std::move(handler);
    if (!m_handler) {
        return;
    }
    // Taken out of the member first, so that a held call runs once and in order of arrival, even
    // if a handler leads back here.
    const QList<Message> held = std::exchange(m_heldCalls, {});
    for (const Message &message : held) {
        m_handler(message.method, message.argument);
    }
}

QByteArray SingleInstanceChannel::encode(const Message &message)
{
    QJsonObject object{{QStringLiteral("v"), version}, {QStringLiteral("method"), message.method}};
    // An invalid argument leaves the key out, and decode turns the missing key back into an
    // invalid one.
    if (message.argument.isValid()) {
        object.insert(QStringLiteral("argument"), QJsonValue::fromVariant(message.argument));
    }
    // Compact JSON escapes line breaks within strings, so the one raw '\n' ends the message and
    // readLines can split on it.
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<SingleInstanceChannel::Message> SingleInstanceChannel::decode(const QByteArray &line)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    const QJsonValue method = object.value(QStringLiteral("method"));
    if (object.value(QStringLiteral("v")) != QJsonValue(version) || !method.isString()) {
        return std::nullopt;
    }
    return Message{method.toString(), object.value(QStringLiteral("argument")).toVariant()};
}

// A list of what is allowed: another method, or a known one with the wrong kind of argument, such
// as setLanguage with a number, is refused by readLines.
bool SingleInstanceChannel::isCallOfALaterStart(const Message &message)
{
    if (message.method == QStringLiteral("showMainWindow")) {
        // A missing argument arrives invalid, a JSON null as valid but null; both count as no
        // argument.
        return !message.argument.isValid() || message.argument.isNull();
    }
    if (message.method == QStringLiteral("openDeepLink") || message.method == QStringLiteral("setLanguage")) {
        return message.argument.typeId() == QMetaType::QString;
    }
    return false;
}

void SingleInstanceChannel::acceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (const std::optional<QString> other = peerOfAnotherAccount(*socket)) {
            m_log.e(QStringLiteral("Dropped a connection of another account to the single-instance channel: ") +
                    *other);
            socket->abort();
            // The disconnected signal is not connected yet at this point, so the socket is
            // released by hand.
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readLines(socket); });
        // Bytes may have arrived before readyRead was connected, and no signal would come for
        // them.
        readLines(socket);
    }
}

void SingleInstanceChannel::readLines(QLocalSocket *socket)
{
    while (socket->canReadLine()) {
        const QByteArray line = socket->readLine(maxMessageSize);
        // readLine stops at maxMessageSize, so a missing '\n' means that the line is too long. The
        // connection ends, as the rest would otherwise be read as a new line.
        if (!line.endsWith('\n')) {
            socket->abort();
            return;
        }
        const std::optional<Message> message = decode(line.trimmed());
        if (!message) {
            continue;
        }
        if (!isCallOfALaterStart(*message)) {
            m_log.w(QStringLiteral("Refused a call the single-instance channel does not take"));
            continue;
        }
        deliver(*message);
    }
    // What is left has no line end yet. A peer that never sends one is cut off here instead of
    // filling the memory.
    if (socket->bytesAvailable() > maxMessageSize) {
        socket->abort();
    }
}

void SingleInstanceChannel::deliver(const Message &message)
{
    if (m_handler) {
        m_handler(message.method, message.argument);
        return;
    }
    // The new call is dropped; the ones already held stay.
    if (m_heldCalls.size() >= maxHeldCalls) {
        m_log.w(QStringLiteral("Dropped a call of a later start: too many wait for the window"));
        return;
    }
    m_heldCalls.append(message);
}

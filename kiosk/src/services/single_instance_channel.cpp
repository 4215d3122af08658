#include "services/single_instance_channel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcessEnvironment>

namespace {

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

} // namespace

SingleInstanceChannel::SingleInstanceChannel(QString name, QObject *parent)
    : QObject(parent)
    , m_name(std::move(name))
{
}

SingleInstanceChannel::~SingleInstanceChannel() = default;

QString SingleInstanceChannel::nameForThisSession()
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Hashed: user names may hold characters a socket or pipe name cannot.
    const QByteArray hash =
        QCryptographicHash::hash(sessionKey(environment).toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    const QString name = QStringLiteral("kiosk-") + QString::fromLatin1(hash);
#ifdef _WIN32
    return name;
#else
    // The runtime folder belongs to the user alone; without it the name
    // lands in the shared temporary folder, where the socket's rights (from
    // the umask) keep other users from connecting.
    const QString runtime = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
    return runtime.isEmpty() || !QDir(runtime).exists() ? name : QDir(runtime).filePath(name);
#endif
}

bool SingleInstanceChannel::sendToRunning(const QString &name, const Message &message,
                                          std::chrono::milliseconds timeout)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(static_cast<int>(timeout.count()))) {
        return false;
    }
    socket.write(encode(message));
    const bool written = socket.waitForBytesWritten(static_cast<int>(timeout.count()));
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) {
        socket.waitForDisconnected(static_cast<int>(timeout.count()));
    }
    return written;
}

bool SingleInstanceChannel::listen(Handler handler)
{
    m_handler = std::move(handler);
    // Asked first: a named pipe can have several servers, and Qt replaces
    // an existing socket file when it applies access options.
    QLocalSocket probe;
    probe.connectToServer(m_name);
    if (probe.waitForConnected(500)) {
        probe.abort();
        return false;
    }
    delete m_server;
    m_server = new QLocalServer(this);
#ifdef _WIN32
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
#endif
    if (!m_server->listen(m_name)) {
        // Nobody answered, so the name was left by a kiosk that crashed.
        if (m_server->serverError() != QAbstractSocket::AddressInUseError) {
            return false;
        }
        QLocalServer::removeServer(m_name);
        if (!m_server->listen(m_name)) {
            return false;
        }
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstanceChannel::acceptConnections);
    return true;
}

QByteArray SingleInstanceChannel::encode(const Message &message)
{
    QJsonObject object{{QStringLiteral("v"), version}, {QStringLiteral("method"), message.method}};
    if (message.argument.isValid()) {
        object.insert(QStringLiteral("argument"), QJsonValue::fromVariant(message.argument));
    }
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

void SingleInstanceChannel::acceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readLines(socket); });
        readLines(socket);
    }
}

void SingleInstanceChannel::readLines(QLocalSocket *socket)
{
    while (socket->canReadLine()) {
        const QByteArray line = socket->readLine(maxMessageSize);
        if (!line.endsWith('\n')) {
            socket->abort();
            return;
        }
        const std::optional<Message> message = decode(line.trimmed());
        if (message && m_handler) {
            m_handler(message->method, message->argument);
        }
    }
    if (socket->bytesAvailable() > maxMessageSize) {
        socket->abort();
    }
}

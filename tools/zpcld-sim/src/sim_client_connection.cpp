#include "sim_client_connection.h"

#include <QTcpSocket>

#include <sys/socket.h>

SimClientConnection::SimClientConnection(QTcpSocket *socket, int id, QObject *parent)
    : QObject(parent), m_socket(socket), m_id(id)
{
    m_socket->setParent(this);
    connect(m_socket, &QTcpSocket::readyRead, this, &SimClientConnection::readAvailable);
    connect(m_socket, &QTcpSocket::disconnected, this, [this] {
        if (!m_closedEmitted) {
            m_closedEmitted = true;
            emit closed();
        }
    });
}

SimClientConnection::~SimClientConnection()
{
    m_socket->disconnect(this);
}

bool SimClientConnection::isOpen() const
{
    return !m_halfClosed && m_socket->state() == QAbstractSocket::ConnectedState;
}

void SimClientConnection::sendEnvelope(const QJsonObject &envelope)
{
    sendRaw(SimFrameCodec::encode(envelope));
}

void SimClientConnection::sendRaw(const QByteArray &bytes)
{
    if (isOpen())
        m_socket->write(bytes);
}

void SimClientConnection::abort()
{
    m_socket->abort();
    if (!m_closedEmitted) {
        m_closedEmitted = true;
        emit closed();
    }
}

void SimClientConnection::reset()
{
    // A zero linger time makes the close send a reset.
    const linger immediately{1, 0};
    ::setsockopt(int(m_socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &immediately, sizeof immediately);
    abort();
}

void SimClientConnection::close()
{
    // A half close: the end of the stream goes out while what the client
    // still sends is read and dropped. Closing with unread bytes would make
    // the system answer with a reset instead. The connection ends when the
    // client closes its side.
    m_socket->flush();
    ::shutdown(int(m_socket->socketDescriptor()), SHUT_WR);
    m_halfClosed = true;
}

void SimClientConnection::readAvailable()
{
    if (m_halfClosed) {
        m_socket->readAll();
        return;
    }
    const QList<SimFrameCodec::Frame> frames = m_codec.feed(m_socket->readAll());
    for (const SimFrameCodec::Frame &frame : frames) {
        if (m_closedEmitted)
            return; // dropped by a listener meanwhile
        if (frame.isValid())
            emit envelopeReceived(frame.object);
        else
            emit invalidFrame(frame.error);
    }
    if (m_codec.isCorrupt()) {
        emit invalidFrame(QStringLiteral("negative frame length, closing"));
        abort();
    }
}

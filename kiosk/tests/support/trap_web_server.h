#pragma once

#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

// A web server on the loopback that nothing should reach: it records the
// path of each request it receives and answers none.
class TrapWebServer {
public:
    TrapWebServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (socket->canReadLine()) {
                        m_paths.append(QString::fromLatin1(socket->readLine()).section(QLatin1Char(' '), 1, 1));
                        socket->close();
                        socket->deleteLater();
                    }
                });
            }
        });
    }

    bool isListening() const { return m_server.isListening(); }
    QString url(const QString &file) const
    {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_server.serverPort()).arg(file);
    }
    // Request paths in the order they arrived: "/image.png".
    const QStringList &paths() const { return m_paths; }

private:
    QTcpServer m_server;
    QStringList m_paths;
};

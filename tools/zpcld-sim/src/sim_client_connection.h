#pragma once

#include "sim_frame_codec.h"

#include <QJsonObject>
#include <QObject>

class QTcpSocket;

// One kiosk connected to the simulator: reads its frames and writes ours.
class SimClientConnection : public QObject
{
    Q_OBJECT

public:
    SimClientConnection(QTcpSocket *socket, int id, QObject *parent = nullptr);
    ~SimClientConnection() override;

    int id() const { return m_id; }
    bool isOpen() const;

    void sendEnvelope(const QJsonObject &envelope);
    void sendRaw(const QByteArray &bytes);
    // Resets the connection at once, without a graceful close.
    void abort();
    // Ends the connection with a TCP reset instead of a close.
    void reset();
    // Flushes what is queued and ends the stream; the connection ends when
    // the client closes its side.
    void close();

signals:
    void envelopeReceived(const QJsonObject &envelope);
    void invalidFrame(const QString &error);
    void closed();

private:
    void readAvailable();

    QTcpSocket *m_socket;
    int m_id;
    SimFrameCodec m_codec;
    bool m_closedEmitted = false;
    bool m_halfClosed = false;
};

#pragma once

// A bare kiosk stand-in for the simulator's tests: a QTcpSocket that writes frames
// and decodes what arrives with its own few lines of framing code, so the tests do
// not check the simulator's framing with the simulator's framing.

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QTcpSocket>
#include <QTest>
#include <QtEndian>

class RawKioskClient : public QObject
{
public:
    explicit RawKioskClient(QObject *parent = nullptr) : QObject(parent)
    {
        connect(&socket, &QTcpSocket::readyRead, this, [this] { bytes.append(socket.readAll()); });
    }

    bool connectTo(quint16 port)
    {
        socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        return QTest::qWaitFor([this] { return socket.state() == QAbstractSocket::ConnectedState; }, 5000);
    }

    static QByteArray frame(const QByteArray &payload)
    {
        QByteArray header(4, '\0');
        qToBigEndian<quint32>(static_cast<quint32>(payload.size()), header.data());
        return header + payload;
    }

    static QByteArray frame(const QJsonObject &object)
    {
        return frame(QJsonDocument(object).toJson(QJsonDocument::Compact));
    }

    void write(const QByteArray &raw)
    {
        socket.write(raw);
        socket.flush();
    }

    void send(const QJsonObject &envelope) { write(frame(envelope)); }

    // Whole frames received so far, removed from the buffer; `payloads` keeps their bytes.
    QList<QJsonObject> takeFrames()
    {
        QList<QJsonObject> objects;
        while (bytes.size() >= 4) {
            const quint32 length = qFromBigEndian<quint32>(bytes.constData());
            if (static_cast<quint32>(bytes.size() - 4) < length)
                break;
            const QByteArray payload = bytes.mid(4, length);
            payloads.append(payload);
            objects.append(QJsonDocument::fromJson(payload).object());
            bytes.remove(0, 4 + length);
        }
        return objects;
    }

    // Waits for the next frame (collecting earlier ones in `inbox`); empty on time-out.
    QJsonObject next(int timeoutMs = 5000)
    {
        (void)QTest::qWaitFor([this] {
            inbox.append(takeFrames());
            return !inbox.isEmpty();
        }, timeoutMs);
        return inbox.isEmpty() ? QJsonObject() : inbox.takeFirst();
    }

    // Waits for the next frame of this type, dropping others.
    QJsonObject nextOfType(const QString &msgType, int timeoutMs = 5000)
    {
        QJsonObject envelope;
        (void)QTest::qWaitFor([&] {
            inbox.append(takeFrames());
            while (!inbox.isEmpty()) {
                envelope = inbox.takeFirst();
                if (envelope.value(QStringLiteral("msgType")).toString() == msgType)
                    return true;
            }
            envelope = {};
            return false;
        }, timeoutMs);
        return envelope;
    }

    bool waitForDisconnect(int timeoutMs = 5000)
    {
        return QTest::qWaitFor([this] { return socket.state() == QAbstractSocket::UnconnectedState; }, timeoutMs);
    }

    QTcpSocket socket;
    QByteArray bytes;
    QList<QByteArray> payloads;
    QList<QJsonObject> inbox;
};

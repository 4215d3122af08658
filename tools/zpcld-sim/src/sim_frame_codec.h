#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// Frames on the kiosk socket: a 4-byte big-endian length, then that many bytes of
// UTF-8 JSON holding one object. The codec is the daemon's own reading and writing
// of those frames, written independently of the kiosk.
class SimFrameCodec
{
public:
    struct Frame
    {
        QJsonObject object;
        QString error; // empty when the payload was a JSON object
        bool isValid() const { return error.isEmpty(); }
    };

    static QByteArray encode(const QJsonObject &object);
    static QByteArray header(qint32 length);

    // Appends the bytes and returns every frame they complete, in order. A frame
    // whose payload is not a JSON object comes back with its error and is skipped.
    // A negative length makes the stream unusable: nothing more is returned.
    QList<Frame> feed(const QByteArray &bytes);

    bool isCorrupt() const { return m_corrupt; }
    qsizetype bufferedBytes() const { return m_buffer.size(); }

private:
    static Frame decodePayload(QByteArrayView payload);

    QByteArray m_buffer;
    bool m_corrupt = false;
};

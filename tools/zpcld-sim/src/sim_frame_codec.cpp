/*
 * Converts between JSON objects and length-prefixed frames. encode() builds one frame for sending;
 * feed() collects received bytes, however they were split, and returns the frames that are
 * complete.
 */
#include "sim_frame_codec.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QStringDecoder>
#include <QtEndian>

QByteArray SimFrameCodec::header(qint32 length)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian<qint32>(length, bytes.data());
    return bytes;
}

QByteArray SimFrameCodec::encode(const QJsonObject &object)
{
    const QByteArray payload = QJsonDocument(object).toJson(QJsonDocument::Compact);
    // The length counts the payload only: an empty object gives 00 00 00 02 followed by "{}".
    return header(static_cast<qint32>(payload.size())) + payload;
}

QList<SimFrameCodec::Frame> SimFrameCodec::feed(const QByteArray &bytes)
{
    QList<Frame> frames;
    if (m_corrupt)
        return frames;
    m_buffer.append(bytes);

    // Complete frames are stepped over by offset and removed together after the loop.
    qsizetype position = 0;
    while (m_buffer.size() - position >= 4) {
        const qint32 length = qFromBigEndian<qint32>(m_buffer.constData() + position);
        if (length < 0) {
            m_corrupt = true;
            m_buffer.clear();
            return frames;
        }
        // The payload is still incomplete, so its header stays buffered too and is read again on
        // the next call.
        if (m_buffer.size() - position - 4 < length)
            break;
        frames.append(decodePayload(QByteArrayView(m_buffer).sliced(position + 4, length)));
        position += 4 + length;
    }
    m_buffer.remove(0, position);
    return frames;
}

SimFrameCodec::Frame SimFrameCodec::decodePayload(QByteArrayView payload)
{
    // Stateless makes a character cut off at the payload's end an error instead of being kept for
    // more input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(payload);
    if (utf8.hasError())
        return {{}, QStringLiteral("payload is not UTF-8")};

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return {{}, parseError.errorString()};
    if (!document.isObject())
        return {{}, QStringLiteral("payload is not a JSON object")};
    return {document.object(), {}};
}

/*
 * Reads the two parts of a frame for a caller that has already collected the bytes: the length
 * from the header and a JSON object from the payload. No frame state is kept between calls.
 * readMessage decodes and returns a failure as a value, while parseMessage wraps it and throws.
 */
#include "zpcld/frames/zpcld_kiosk_message_parser.h"

#include "diagnostics/logging/logging.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QtEndian>

ZpcldKioskMessageParser::ZpcldKioskMessageParser()
    : m_log(getPrefixLogger(QStringLiteral("[ZPCLD] ")))
{
}

qint32 ZpcldKioskMessageParser::parseHeader(QByteArrayView header)
{
    // Reads four bytes without a size check, so the caller must pass at least headerSize. The
    // bytes 00 00 01 00 give 256; a set top bit gives a negative length, left to the caller to
    // judge.
    const qint32 length = qFromBigEndian<qint32>(header.data());
    if (m_log.writes(LogLevel::Finest)) {
        m_log.v(QStringLiteral("payload size: ") + QString::number(length));
    }
    return length;
}

QJsonObject ZpcldKioskMessageParser::parseMessage(qint32 length, QByteArrayView payload)
{
    auto message = readMessage(length, payload);
    if (auto *error = std::get_if<InvalidMessage>(&message)) {
        throw *error;
    }
    return std::get<QJsonObject>(std::move(message));
}

// A length beyond the payload is cut to the payload's size, so the view cannot run past its bytes.
std::variant<QJsonObject, InvalidMessage> ZpcldKioskMessageParser::readMessage(qint32 length, QByteArrayView payload)
{
    // A view, not a copy: the parser reads straight from the buffered bytes.
    const QByteArray view = QByteArray::fromRawData(payload.data(), qMin<qsizetype>(length, payload.size()));
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(view, &error);
    QString failure;
    if (error.error != QJsonParseError::NoError) {
        failure = error.errorString() + QStringLiteral(" at offset ") + QString::number(error.offset);
    } else if (!document.isObject()) {
        // An array such as `[1]` parses without an error, hence the separate check.
        failure = QStringLiteral("not a JSON object");
    }
    if (!failure.isEmpty()) {
        const QString message = QStringLiteral("Failed to parse message body: ") + failure;
        m_log.e(message);
        return InvalidMessage(message);
    }
    return document.object();
}

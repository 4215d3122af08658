#pragma once

#include "diagnostics/logging/prefix_logger.h"
#include "zpcld/frames/parser_exception.h"

#include <QByteArrayView>
#include <QJsonObject>

#include <variant>

// Reads the header and the payload of one frame.
class ZpcldKioskMessageParser {
public:
    static constexpr qsizetype headerSize = 4;

    ZpcldKioskMessageParser();

    // The payload length held big-endian in the first four bytes.
    qint32 parseHeader(QByteArrayView header);

    // Decodes one payload; fails with InvalidMessage unless it is a JSON object.
    QJsonObject parseMessage(qint32 length, QByteArrayView payload);
    // The same, with the failure returned instead of thrown: a stream of
    // frames goes on with the next one, and throwing costs more than parsing.
    std::variant<QJsonObject, InvalidMessage> readMessage(qint32 length, QByteArrayView payload);

private:
    PrefixLogger m_log;
};

#pragma once

#include "utils/logging/prefix_logger.h"

#include <QByteArrayView>
#include <QJsonObject>

// Reads the header and the payload of one frame.
class ZpcldKioskMessageParser {
public:
    static constexpr qsizetype headerSize = 4;

    ZpcldKioskMessageParser();

    // The payload length held big-endian in the first four bytes.
    qint32 parseHeader(QByteArrayView header);

    // Decodes one payload; fails with InvalidMessage unless it is a JSON object.
    QJsonObject parseMessage(qint32 length, QByteArrayView payload);

private:
    PrefixLogger m_log;
};

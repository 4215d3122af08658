/*
 * Prefixes a payload with its length, header not counted: 258 bytes give 00 00 01 02.
 */
#include "zpcld/frames/zpcld_kiosk_message_writer.h"

#include <QtEndian>

QByteArray frameHeader(qsizetype payloadSize)
{
    QByteArray header(4, Qt::Uninitialized);
    qToBigEndian<qint32>(qint32(payloadSize), header.data());
    return header;
}

QByteArray encodeFrame(const QByteArray &payload)
{
    return frameHeader(payload.size()) + payload;
}

#pragma once

#include <QByteArray>

// The four-byte big-endian header that announces a payload of this size.
QByteArray frameHeader(qsizetype payloadSize);

// Header followed by payload: one whole frame.
QByteArray encodeFrame(const QByteArray &payload);

#pragma once

#include "zpcld/frames/zpcld_kiosk_message_parser_sink.h"

#include <memory>

// Turns a connection's byte stream into decoded JSON objects: each binding
// gets a sink of its own, with an empty buffer.
class ZpcldKioskMessageTransformer {
public:
    explicit ZpcldKioskMessageTransformer(
        qint32 maxPayloadLength = ZpcldKioskMessageParserSink::defaultMaxPayloadLength)
        : m_maxPayloadLength(maxPayloadLength)
    {
    }

    std::unique_ptr<ZpcldKioskMessageParserSink> bind(MessageParserOutput &output) const;

private:
    qint32 m_maxPayloadLength;
};

#pragma once

#include "api/desktop/zpcld_kiosk_message_parser_sink.h"

#include <memory>

// Turns a connection's byte stream into decoded JSON objects: each binding
// gets a sink of its own, with an empty buffer.
class ZpcldKioskMessageTransformer {
public:
    std::unique_ptr<ZpcldKioskMessageParserSink> bind(MessageParserOutput &output) const;
};

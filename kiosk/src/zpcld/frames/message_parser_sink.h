#pragma once

#include "zpcld/frames/parser_exception.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QString>

// Where a sink delivers what it decoded from the byte stream.
class MessageParserOutput {
public:
    virtual ~MessageParserOutput() = default;
    virtual void addMessage(QJsonObject message) = 0;
    // Offered each whole payload before it is parsed; true when the output
    // takes it over, and the sink then passes it on no further. `owner`
    // holds the payload's bytes: an output that decodes later keeps a copy
    // of it (which shares the bytes, and keeps them unchanged).
    virtual bool decodePayload(QByteArrayView /*payload*/, const QByteArray & /*owner*/) { return false; }
    virtual void addError(const ParserException &error) = 0;
    virtual void close() = 0;
};

// Receives the chunks of a byte stream.
class MessageParserSink {
public:
    virtual ~MessageParserSink() = default;
    virtual void add(QByteArrayView chunk) = 0;
    virtual void addError(const QString &error) = 0;
    virtual void close() = 0;
};

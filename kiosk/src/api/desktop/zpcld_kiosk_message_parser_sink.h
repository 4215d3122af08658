#pragma once

#include "api/desktop/message_parser_sink.h"
#include "api/desktop/zpcld_kiosk_message_parser.h"
#include "utils/logging/prefix_logger.h"

#include <QByteArray>

#include <optional>

// Cuts the byte stream of one connection into frames and decodes them.
// All frames found in a chunk are decoded in one pass over one contiguous
// copy of the buffered bytes. A frame whose payload is not a JSON object is
// skipped by its known length. A negative length cannot be resynchronised:
// the sink reports it, drops its bytes and ignores all further input.
class ZpcldKioskMessageParserSink : public MessageParserSink {
public:
    explicit ZpcldKioskMessageParserSink(MessageParserOutput &output);

    void add(QByteArrayView chunk) override;
    void addError(const QString &error) override;
    void close() override;

    // True once the stream held a length that cannot be read.
    bool isBroken() const { return m_broken; }
    qsizetype bufferedBytes() const { return m_buffer.size(); }

private:
    void parseBuffered(const QByteArray &bytes);

    MessageParserOutput &m_output;
    ZpcldKioskMessageParser m_parser;
    QByteArray m_buffer;
    std::optional<qint32> m_payloadLength;
    PrefixLogger m_log;
    bool m_broken = false;
};

#pragma once

#include "diagnostics/logging/prefix_logger.h"
#include "zpcld/frames/message_parser_sink.h"
#include "zpcld/frames/zpcld_kiosk_message_parser.h"

#include <QByteArray>

#include <optional>

// Cuts the byte stream of one connection into frames and decodes them.
// All frames found in a chunk are decoded in one pass over one contiguous
// copy of the buffered bytes. A frame whose payload is not a JSON object is
// skipped by its known length. A negative length cannot be resynchronised,
// and a frame longer than the limit is not buffered: either way the sink
// drops its bytes and ignores all further input.
class ZpcldKioskMessageParserSink : public MessageParserSink {
public:
    static constexpr qint32 defaultMaxPayloadLength = 64 * 1024 * 1024;

    enum class Fault { none, negativeLength, tooLong };

    explicit ZpcldKioskMessageParserSink(MessageParserOutput &output,
                                         qint32 maxPayloadLength = defaultMaxPayloadLength);

    void add(QByteArrayView chunk) override;
    void addError(const QString &error) override;
    void close() override;
    // Parses a whole payload that the output took over and could not decode
    // itself, and passes the message or the error on as usual.
    void parse(QByteArrayView payload);

    // True once the stream held a length that cannot be read or is too long.
    bool isBroken() const { return m_fault != Fault::none; }
    Fault fault() const { return m_fault; }
    // The payload length of the frame that broke the stream.
    qint32 faultLength() const { return m_faultLength; }
    qsizetype bufferedBytes() const { return m_buffer.size(); }
    qsizetype bufferCapacity() const { return m_buffer.capacity(); }

private:
    // Room reserved at once for the rest of a frame whose header has come.
    static constexpr qsizetype upFrontReservation = 64 * 1024;

    void parseBuffered(const QByteArray &bytes);
    void deliver(QByteArrayView payload, const QByteArray &owner);
    void keepRest(const QByteArray &bytes, qsizetype position, const QString &missing);
    void reserveForFrame(qsizetype frameSize);
    void makeRoomInFrame(qsizetype incoming);
    void breakStream(Fault fault, qint32 length);

    MessageParserOutput &m_output;
    ZpcldKioskMessageParser m_parser;
    QByteArray m_buffer;
    std::optional<qint32> m_payloadLength;
    PrefixLogger m_log;
    qint32 m_maxPayloadLength;
    Fault m_fault = Fault::none;
    qint32 m_faultLength = 0;
};

#include "zpcld/frames/zpcld_kiosk_message_parser_sink.h"

#include "diagnostics/logging/logging.h"

ZpcldKioskMessageParserSink::ZpcldKioskMessageParserSink(MessageParserOutput &output, qint32 maxPayloadLength)
    : m_output(output)
    , m_log(getPrefixLogger(QStringLiteral("[ZPCLD] ")))
    , m_maxPayloadLength(maxPayloadLength)
{
}

void ZpcldKioskMessageParserSink::add(QByteArrayView chunk)
{
    if (isBroken()) {
        return;
    }
    if (m_log.writes(LogLevel::Finest)) {
        m_log.v(QStringLiteral("received ") + QString::number(chunk.size()) + QStringLiteral(" bytes"));
    }
    if (m_payloadLength) {
        makeRoomInFrame(chunk.size());
    }
    m_buffer.append(chunk);
    if (m_buffer.size() < ZpcldKioskMessageParser::headerSize) {
        m_log.v(QStringLiteral("not enough data for header"));
        return;
    }
    if (m_payloadLength && m_buffer.size() < ZpcldKioskMessageParser::headerSize + qsizetype(*m_payloadLength)) {
        m_log.v(QStringLiteral("not enough data for payload"));
        return;
    }
    QByteArray bytes;
    bytes.swap(m_buffer);
    parseBuffered(bytes);
    bytes.clear();
    if (m_payloadLength) {
        reserveForFrame(ZpcldKioskMessageParser::headerSize + qsizetype(*m_payloadLength));
    }
}

// Room for the start of a frame whose header has come.
void ZpcldKioskMessageParserSink::reserveForFrame(qsizetype frameSize)
{
    m_buffer.reserve(qMin(frameSize, upFrontReservation));
}

// The rest of a long frame arrives in many chunks: room for the whole frame
// is made once, not by copying the growing buffer again and again (the last
// copies of a frame of megabytes would hold the thread for tens of
// milliseconds). The length in the header is the peer's word, though: the
// whole frame is reserved only once upFrontReservation bytes of it have come.
void ZpcldKioskMessageParserSink::makeRoomInFrame(qsizetype incoming)
{
    if (m_buffer.size() >= upFrontReservation && m_buffer.size() + incoming > m_buffer.capacity()) {
        m_buffer.reserve(ZpcldKioskMessageParser::headerSize + qsizetype(*m_payloadLength));
    }
}

void ZpcldKioskMessageParserSink::parseBuffered(const QByteArray &bytes)
{
    const qsizetype total = bytes.size();
    qsizetype position = 0;
    while (position < total) {
        const QByteArrayView rest(bytes.constData() + position, total - position);
        if (!m_payloadLength) {
            if (rest.size() < ZpcldKioskMessageParser::headerSize) {
                keepRest(bytes, position, QStringLiteral("not enough data for header"));
                return;
            }
            m_log.v(QStringLiteral("received header"));
            const qint32 length = m_parser.parseHeader(rest.first(ZpcldKioskMessageParser::headerSize));
            if (length < 0) {
                breakStream(Fault::negativeLength, length);
                const QString message = QStringLiteral("Invalid payload length: ") + QString::number(length);
                m_log.e(QStringLiteral("Failed to parse message: InvalidMessage: ") + message);
                m_output.addError(InvalidMessage(message));
                return;
            }
            if (length > m_maxPayloadLength) {
                breakStream(Fault::tooLong, length);
                return;
            }
            m_payloadLength = length;
        }
        const qint64 frameSize = qint64(*m_payloadLength) + ZpcldKioskMessageParser::headerSize;
        if (rest.size() < frameSize) {
            keepRest(bytes, position, QStringLiteral("not enough data for payload"));
            return;
        }
        m_log.v(QStringLiteral("received full message"));
        const QByteArrayView payload = rest.sliced(ZpcldKioskMessageParser::headerSize, *m_payloadLength);
        position += frameSize;
        m_payloadLength.reset();
        deliver(payload, bytes);
    }
}

// Passes one whole payload on: to the output's own decoder when it takes
// it, else parsed. A payload that is not a JSON object becomes an error;
// its frame is skipped by its known length.
void ZpcldKioskMessageParserSink::deliver(QByteArrayView payload, const QByteArray &owner)
{
    if (!m_output.decodePayload(payload, owner)) {
        parse(payload);
    }
}

void ZpcldKioskMessageParserSink::parse(QByteArrayView payload)
{
    auto message = m_parser.readMessage(qint32(payload.size()), payload);
    if (const auto *error = std::get_if<InvalidMessage>(&message)) {
        m_log.e(QStringLiteral("Failed to parse message: ") + error->toString());
        m_output.addError(*error);
        return;
    }
    m_output.addMessage(std::get<QJsonObject>(std::move(message)));
}

// Keeps the bytes from `position` on until more arrive.
void ZpcldKioskMessageParserSink::keepRest(const QByteArray &bytes, qsizetype position, const QString &missing)
{
    m_log.v(missing);
    m_buffer = position == 0 ? bytes : bytes.sliced(position);
}

void ZpcldKioskMessageParserSink::breakStream(Fault fault, qint32 length)
{
    m_fault = fault;
    m_faultLength = length;
    m_buffer.clear();
}

void ZpcldKioskMessageParserSink::addError(const QString &error)
{
    m_log.v(QStringLiteral("sink error: ") + error);
    m_output.addError(ParserException(error));
}

void ZpcldKioskMessageParserSink::close()
{
    m_log.v(QStringLiteral("sink closed"));
    m_buffer.clear();
    m_payloadLength.reset();
    m_output.close();
}

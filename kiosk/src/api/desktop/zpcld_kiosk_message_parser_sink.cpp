/*
 * Collects the chunks of a byte stream and passes the frames in it, each a 4-byte length and its
 * payload, on to m_output. add only appends until a header, or the frame whose length is known,
 * can be complete; then parseBuffered walks over everything buffered and puts an unfinished rest
 * back. Between calls a non-empty m_buffer starts at a frame's header, and m_payloadLength is set
 * once that header has been read. close drops an unfinished frame without reporting an error.
 */
#include "api/desktop/zpcld_kiosk_message_parser_sink.h"

#include "utils/logging/logging.h"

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
    m_log.v(QStringLiteral("received ") + QString::number(chunk.size()) + QStringLiteral(" bytes"));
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
    // With the bytes moved out, m_buffer is empty during the pass and takes back only an
    // unfinished frame. Example: frames of 14 and 24 bytes begin with a chunk of 20; the first is
    // decoded, 6 bytes stay, and m_payloadLength is 20.
    bytes.swap(m_buffer);
    parseBuffered(bytes);
    // m_buffer may share its data with bytes; letting go here makes it the only owner, so no
    // second copy stays alive beside the new allocation.
    bytes.clear();
    if (m_payloadLength) {
        // The rest of a long frame arrives in many chunks: one allocation
        // for all of them, not a copy of the growing buffer now and then.
        m_buffer.reserve(ZpcldKioskMessageParser::headerSize + qsizetype(*m_payloadLength));
    }
}

void ZpcldKioskMessageParserSink::parseBuffered(const QByteArray &bytes)
{
    const qsizetype total = bytes.size();
    qsizetype position = 0;
    while (position < total) {
        const QByteArrayView rest(bytes.constData() + position, total - position);
        try {
            if (!m_payloadLength) {
                if (rest.size() < ZpcldKioskMessageParser::headerSize) {
                    throw NotEnoughData(QStringLiteral("not enough data for header"));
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
            // Counted in 64 bits, since a length near the qint32 maximum plus 4 does not fit in
            // 32.
            const qint64 frameSize = qint64(*m_payloadLength) + ZpcldKioskMessageParser::headerSize;
            if (rest.size() < frameSize) {
                throw NotEnoughData(QStringLiteral("not enough data for payload"));
            }
            m_log.v(QStringLiteral("received full message"));
            // The output may take the raw payload itself; true means it is dealt with and no JSON
            // object is built. The view points into bytes, so it must not be kept beyond this
            // pass.
            if (m_output.decodePayload(rest.sliced(ZpcldKioskMessageParser::headerSize, *m_payloadLength))) {
                position += frameSize;
                m_payloadLength.reset();
                continue;
            }
            QJsonObject message;
            try {
                message = m_parser.parseMessage(*m_payloadLength,
                                                rest.sliced(ZpcldKioskMessageParser::headerSize, *m_payloadLength));
            } catch (const InvalidMessage &error) {
                // The frame's length is known: skip it and go on with the next one.
                m_log.e(QStringLiteral("Failed to parse message: ") + error.toString());
                position += frameSize;
                m_payloadLength.reset();
                m_output.addError(error);
                continue;
            }
            // Moved on before the output is called, so m_payloadLength no longer describes this
            // frame when addMessage runs.
            position += frameSize;
            m_payloadLength.reset();
            m_output.addMessage(std::move(message));
        } catch (const NotEnoughData &notEnough) {
            m_log.v(notEnough.message());
            // The rest keeps its header, which add counts when it compares sizes.
            m_buffer = position == 0 ? bytes : bytes.sliced(position);
            return;
        }
    }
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

/*
 * Feeds raw bytes to the sink that ZpcldKioskMessageTransformer binds to an output, and checks
 * which messages, errors and log lines come out. A frame is a four-byte length, highest byte
 * first, followed by that many bytes of JSON. The sink holds back incomplete frames, so how the
 * bytes are cut into chunks must not change the result. A payload that does not parse costs one
 * frame, since its length still tells where the next begins; a length that cannot be used breaks
 * the sink for good.
 */
#include "support/log_capture.h"
#include "zpcld/frames/zpcld_kiosk_message_transformer.h"
#include "zpcld/frames/zpcld_kiosk_message_writer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {

// Records what the sink delivers. The sink calls into this object on later add() and close()
// calls, so each test declares it before the sink and it is destroyed after it.
struct Collected : MessageParserOutput {
    QList<QJsonObject> messages;
    QStringList errors;
    bool closed = false;

    void addMessage(QJsonObject message) override { messages.append(message); }
    void addError(const ParserException &error) override { errors.append(error.toString()); }
    void close() override { closed = true; }
};

// Takes the payload as it is, valid JSON or not, so that the tests can frame broken bodies.
QByteArray frame(const QByteArray &payload)
{
    return encodeFrame(payload);
}

// For a one-digit n the payload is 7 bytes and the frame 11; the cuts and counts in the tests rest
// on this.
QByteArray objectFrame(int n)
{
    return frame("{\"n\":" + QByteArray::number(n) + "}");
}

using Chunks = QList<QByteArray>;

// Takes every payload over for later, as a decoder on another thread does.
struct TakingOver : Collected {
    // The view points into bytes kept by the QByteArray beside it. Holding that array keeps its
    // data alive; a view alone would dangle once the sink let go of its buffer.
    QList<QPair<QByteArray, QByteArrayView>> taken;

    // Returning true says the payload has been taken, so the sink does not deliver it through
    // addMessage() as well.
    bool decodePayload(QByteArrayView payload, const QByteArray &owner) override
    {
        taken.append({owner, payload});
        return true;
    }
};

void addInChunks(ZpcldKioskMessageParserSink &sink, const QByteArray &bytes, qsizetype chunkSize)
{
    for (qsizetype at = 0; at < bytes.size(); at += chunkSize) {
        sink.add(QByteArrayView(bytes).sliced(at, qMin(chunkSize, bytes.size() - at)));
    }
}

} // namespace

class TestMessageFraming : public QObject {
    Q_OBJECT

private slots:
    // countAfterChunk has one entry per chunk and is a running total, so a message that arrives a
    // chunk early or late fails the row.
    void chunksGiveObjects_data()
    {
        QTest::addColumn<Chunks>("chunks");
        QTest::addColumn<QList<int>>("countAfterChunk");
        QTest::addColumn<int>("bufferedAtEnd");

        const QByteArray one = objectFrame(1);
        const QByteArray two = objectFrame(2);
        QTest::newRow("two frames in one chunk") << Chunks{one + two} << QList<int>{2} << 0;
        QTest::newRow("split after two header bytes")
            << Chunks{one.left(2), one.mid(2)} << QList<int>{0, 1} << 0;
        QTest::newRow("split in the payload") << Chunks{one.left(7), one.mid(7)} << QList<int>{0, 1} << 0;
        // The three bytes are not even a whole header; they stay buffered and are counted at the
        // end.
        QTest::newRow("whole frame and three bytes of the next")
            << Chunks{one + two.left(3)} << QList<int>{1} << 3;
        QTest::newRow("byte by byte") << [&] {
            Chunks bytes;
            for (char c : one + two) {
                bytes.append(QByteArray(1, c));
            }
            return bytes;
        }() << [&] {
            // With 11-byte frames there are 22 counts: 0 up to index 9, 1 from index 10, where the
            // first frame is complete, and 2 at index 21.
            QList<int> counts(one.size() + two.size(), 0);
            for (qsizetype i = one.size() - 1; i < counts.size(); ++i) {
                counts[i] = 1;
            }
            counts.last() = 2;
            return counts;
        }() << 0;
        // The spaces make an empty object of exactly five bytes. The cut at 8 leaves four header
        // and four payload bytes, one short.
        const QByteArray five = frameHeader(5) + QByteArray("{   }");
        QTest::newRow("header of five, four payload bytes, then the fifth")
            << Chunks{five.left(8), five.mid(8)} << QList<int>{0, 1} << 0;
        const QByteArray fullFive = frameHeader(7) + QByteArray("{\"a\":1}");
        QTest::newRow("payload complete only with its last byte")
            << Chunks{fullFive.left(10), fullFive.mid(10)} << QList<int>{0, 1} << 0;
    }

    void chunksGiveObjects()
    {
        QFETCH(Chunks, chunks);
        QFETCH(QList<int>, countAfterChunk);
        QFETCH(int, bufferedAtEnd);
        Collected out;
        auto sink = ZpcldKioskMessageTransformer().bind(out);
        for (qsizetype i = 0; i < chunks.size(); ++i) {
            sink->add(chunks[i]);
            // Checked straight after add(): messages are delivered within the call, without an
            // event loop.
            QCOMPARE(out.messages.size(), countAfterChunk[i]);
        }
        QCOMPARE(sink->bufferedBytes(), bufferedAtEnd);
        QVERIFY(out.errors.isEmpty());
        for (qsizetype i = 0; i < out.messages.size(); ++i) {
            // The rows with an empty object or a member "a" carry no n; for the others n gives the
            // position in the stream.
            if (out.messages[i].contains(QStringLiteral("n"))) {
                QCOMPARE(out.messages[i].value(QStringLiteral("n")).toInt(), int(i + 1));
            }
        }
    }

    void multiByteCharacterSplitAcrossChunks()
    {
        const QByteArray payload = QStringLiteral("{\"t\":\"Gr\u00fc\u00dfe \u20ac\"}").toUtf8();
        const QByteArray bytes = frame(payload);
        // The euro sign is e2 82 ac in UTF-8, so the first chunk ends after one of its three
        // bytes. Decoding chunk by chunk would damage it; the payload has to be decoded whole.
        const qsizetype cut = bytes.indexOf('\xe2') + 1; // inside the euro sign
        Collected out;
        auto sink = ZpcldKioskMessageTransformer().bind(out);
        sink->add(bytes.left(cut));
        QCOMPARE(out.messages.size(), 0);
        sink->add(bytes.mid(cut));
        QCOMPARE(out.messages.size(), 1);
        QCOMPARE(out.messages[0].value(QStringLiteral("t")).toString(), QStringLiteral("Gr\u00fc\u00dfe \u20ac"));
    }

    void invalidPayloadsGiveErrorsAndAreSkipped_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("array") << QByteArray("[]");
        QTest::newRow("number") << QByteArray("42");
        // A length of zero is a complete frame with no JSON in it: it gives an error and is not
        // passed over in silence.
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not JSON") << QByteArray("{nope");
        // The bytes ff and fe do not occur in UTF-8 at all.
        QTest::newRow("not UTF-8") << QByteArray("{\"a\":\"\xff\xfe\"}");
    }

    void invalidPayloadsGiveErrorsAndAreSkipped()
    {
        QFETCH(QByteArray, payload);
        LogCapture log;
        Collected out;
        auto sink = ZpcldKioskMessageTransformer().bind(out);
        // Both frames go in with one add(), so the sink must read on after the error without
        // waiting for more bytes.
        sink->add(frame(payload) + objectFrame(7));
        QCOMPARE(out.errors.size(), 1);
        QVERIFY(out.errors[0].startsWith(QStringLiteral("InvalidMessage: Failed to parse message body: ")));
        // The bad frame is skipped by its length: the next one still arrives.
        QCOMPARE(out.messages.size(), 1);
        QCOMPARE(out.messages[0].value(QStringLiteral("n")).toInt(), 7);
        const QStringList severe = log.messages(LogLevel::Severe);
        // One bad frame logs two lines: the cause from the parser, then the error in the same
        // words the output was given.
        QCOMPARE(severe.size(), 2);
        QVERIFY(severe[0].startsWith(QStringLiteral("Failed to parse message body: ")));
        QCOMPARE(severe[1], QStringLiteral("Failed to parse message: ") + out.errors[0]);
    }

    void negativeLengthBreaksTheSink()
    {
        LogCapture log;
        Collected out;
        auto sink = ZpcldKioskMessageTransformer().bind(out);
        // The top bit makes the signed 32-bit length negative. Nothing then tells where the next
        // frame starts, so the good frame behind it is dropped too.
        sink->add(QByteArray::fromHex("80000001") + objectFrame(1));
        QVERIFY(sink->isBroken());
        QCOMPARE(out.errors.size(), 1);
        QVERIFY(out.messages.isEmpty());
        sink->add(objectFrame(2));
        QVERIFY(out.messages.isEmpty());
        // Still one line after the second add(): a broken sink ignores bytes without logging
        // again.
        QCOMPARE(log.messages(LogLevel::Severe).size(), 1);
    }

    // A frame up to the limit is read; a longer one breaks the sink at its
    // header, whatever follows, and nothing of it stays buffered.
    void frameLengthLimit_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("messages");
        QTest::addColumn<bool>("broken");
        // The payload is 15 bytes long, which is the limit the test sets. The four header bytes do
        // not count towards it.
        const QByteArray atLimit = frame("{\"n\": 12345678}");
        QTest::newRow("at the limit") << atLimit << 1 << false;
        QTest::newRow("one byte over") << frame("{\"n\": 123456789}") << 0 << true;
        // The good frame before the bad header is still delivered, hence one message from a sink
        // that ends up broken.
        QTest::newRow("over, after a good frame") << atLimit + frameHeader(1 << 30) + QByteArray(100, 'x') << 1 << true;
        QTest::newRow("over, header alone") << frameHeader(0x7fffffff) << 0 << true;
    }

    void frameLengthLimit()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, messages);
        QFETCH(bool, broken);
        // Must have the length of the payload in the "at the limit" row; change both together.
        const qint32 limit = qint32(QByteArrayLiteral("{\"n\": 12345678}").size());
        Collected out;
        // The transformer is a temporary and is gone after this line, so the sink must carry the
        // limit itself.
        auto sink = ZpcldKioskMessageTransformer(limit).bind(out);
        sink->add(bytes);
        QCOMPARE(out.messages.size(), messages);
        QCOMPARE(sink->isBroken(), broken);
        QCOMPARE(sink->bufferedBytes(), 0);
        if (broken) {
            QCOMPARE(sink->fault(), ZpcldKioskMessageParserSink::Fault::tooLong);
            QVERIFY(sink->faultLength() > limit);
            // Once broken, the sink stays so: even a frame within the limit is neither read nor
            // buffered.
            sink->add(objectFrame(2));
            QCOMPARE(out.messages.size(), messages);
            QCOMPARE(sink->bufferedBytes(), 0);
        }
    }

    void closeDropsAPartialFrameSilently()
    {
        Collected out;
        auto sink = ZpcldKioskMessageTransformer().bind(out);
        // Six bytes are the header and two bytes of payload. A connection may end at any point, so
        // the rest is dropped without an error.
        sink->add(objectFrame(1).left(6));
        sink->close();
        QVERIFY(out.closed);
        QVERIFY(out.messages.isEmpty());
        QVERIFY(out.errors.isEmpty());
    }

    void sinkErrorIsPassedOn()
    {
        LogCapture log;
        Collected out;
        auto sink = ZpcldKioskMessageTransformer().bind(out);
        sink->addError(QStringLiteral("connection reset"));
        QCOMPARE(out.errors, QStringList{QStringLiteral("ParserException: connection reset")});
        QCOMPARE(log.count(LogLevel::Finest, QStringLiteral("sink error: connection reset")), 1);
    }

    void finestLinesOfAFrame()
    {
        LogCapture log;
        Collected out;
        auto sink = ZpcldKioskMessageTransformer().bind(out);
        const QByteArray bytes = objectFrame(1);
        sink->add(bytes.left(2));
        sink->add(bytes.mid(2));
        // The exact list in order, for an 11-byte frame cut after 2 bytes: the second chunk logs
        // "received 9 bytes". A new or reworded log line has to be added here.
        const QStringList expected = {
            QStringLiteral("received 2 bytes"),
            QStringLiteral("not enough data for header"),
            QStringLiteral("received ") + QString::number(bytes.size() - 2) + QStringLiteral(" bytes"),
            QStringLiteral("received header"),
            QStringLiteral("payload size: 7"),
            QStringLiteral("received full message"),
        };
        QCOMPARE(log.messages(LogLevel::Finest), expected);
    }

    void writerHeader_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<QByteArray>("header");
        QTest::newRow("300") << qsizetype(300) << QByteArray::fromHex("0000012c");
        QTest::newRow("0") << qsizetype(0) << QByteArray::fromHex("00000000");
        // 2^24 + 1 sets the first and the last byte, so a header in the wrong byte order or cut to
        // 24 bits would differ from it.
        QTest::newRow("16 MiB + 1") << qsizetype(16777217) << QByteArray::fromHex("01000001");
    }

    void writerHeader()
    {
        QFETCH(qsizetype, size);
        QFETCH(QByteArray, header);
        QCOMPARE(frameHeader(size), header);
    }

    void largeFrameInManyChunks()
    {
        QByteArray big = "{\"icon\":\"" + QByteArray(1 << 20, 'A') + "\"}";
        const QByteArray bytes = frame(big) + objectFrame(2);
        Collected out;
        auto sink = ZpcldKioskMessageTransformer().bind(out);
        // The first frame is 1048591 bytes, 15 more than 256 chunks of 4096. The last chunk
        // therefore holds its end and the whole second frame.
        for (qsizetype at = 0; at < bytes.size(); at += 4096) {
            sink->add(QByteArrayView(bytes).sliced(at, qMin<qsizetype>(4096, bytes.size() - at)));
        }
        QCOMPARE(out.messages.size(), 2);
        QCOMPARE(out.messages[0].value(QStringLiteral("icon")).toString().size(), 1 << 20);
    }

    // A long frame's buffer is not copied again and again as it grows, yet a
    // header alone does not make the sink reserve what it claims.
    void roomForALongFrameIsMadeOnceItsBytesCome()
    {
        const QByteArray bytes = frame("{\"icon\":\"" + QByteArray(8 << 20, 'A') + "\"}");
        Collected out;
        auto sink = ZpcldKioskMessageTransformer().bind(out);
        // The header in these 64 bytes announces more than 8 MiB, yet the capacity must stay below
        // 1 MiB until more of the frame has come.
        sink->add(QByteArrayView(bytes).first(64));
        QVERIFY(sink->bufferCapacity() < (1 << 20));

        int growths = 0;
        qsizetype capacity = sink->bufferCapacity();
        // Stops one byte before the end, so the capacity is looked at while the frame is still
        // incomplete and buffered.
        for (qsizetype at = 64; at < bytes.size() - 1; at += 65536) {
            sink->add(QByteArrayView(bytes).sliced(at, qMin<qsizetype>(65536, bytes.size() - 1 - at)));
            // Adds one whenever the capacity changed. Of 128 chunks at most two may cause it;
            // growing a little with each chunk would copy megabytes every time.
            growths += sink->bufferCapacity() != capacity;
            capacity = sink->bufferCapacity();
        }
        QVERIFY(capacity >= bytes.size());
        QVERIFY2(growths <= 2, qPrintable(QString::number(growths)));
        sink->add(QByteArrayView(bytes).last(1));
        QCOMPARE(out.messages.size(), 1);
    }

    // An output that decodes later keeps the payload's owner: the bytes stay
    // as they were while the sink reads on.
    void takenPayloadsKeepTheirBytes()
    {
        const QByteArray bytes = objectFrame(1) + objectFrame(2) + objectFrame(3) + objectFrame(4);
        TakingOver out;
        auto sink = ZpcldKioskMessageTransformer().bind(out);
        // Chunks of 7 bytes against frames of 11 make frames straddle chunks, so the sink's buffer
        // is refilled between payloads.
        addInChunks(*sink, bytes, 7);
        sink->close();
        QCOMPARE(out.taken.size(), 4);
        for (int n = 1; n <= 4; ++n) {
            // Read after the sink has gone on to later frames and been closed; a payload whose
            // memory was used again would show another n.
            const QByteArrayView payload = out.taken[n - 1].second;
            QCOMPARE(QJsonDocument::fromJson(payload.toByteArray()).object().value(QStringLiteral("n")).toInt(), n);
        }
        QVERIFY(out.messages.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestMessageFraming)
#include "tst_message_framing.moc"

/*
 * Holds the incremental decoding of controller states against the full decoding through
 * QJsonDocument. Payloads are put together as raw bytes, because the decoder recognises unchanged
 * filesets by their bytes, and its answer is compared with the full one for the same payload. A
 * count of the filesets read shows what was reused from the state before. Payloads the decoder
 * must not take have to give an empty answer. The last two tests go through the background
 * decoder, whose answers are waited for one by one.
 */
#include "support/wait_for.h"
#include "zpcld/catalogue_store/background_state_decoder.h"
#include "zpcld/catalogue_store/controller_state_decoder.h"

#include <QJsonDocument>
#include <QtTest>

namespace {

// The title holds brackets, braces and escaped quotes, so finding a fileset's end by counting
// brackets without regard to strings would fail in every test. For id 1 it reads: Title 1 [x] {y}
// "q". Text in extra must start with a comma.
QByteArray fileset(int id, const char *status, const char *extra = "")
{
    return QByteArray("{\"filesetRevisionId\":") + QByteArray::number(id) + ",\"status\":\"" + status
        + "\",\"kioskInfo\":{\"title\":\"Title " + QByteArray::number(id) + " [x] {y} \\\"q\\\"\"}" + extra + "}";
}

// Text in extra replaces the default "connected" member instead of joining it, so a row can give
// its own without writing the key twice.
QByteArray state(const QList<QByteArray> &filesets, const char *extra = ",\"connected\":true")
{
    return "{\"msgType\":\"controllerState\",\"controllerState\":{\"fileset\":[" + filesets.join(',') + "]" + extra + "}}";
}

// What the link's full decoding makes of the same payload.
MsgWrapper fullyDecoded(const QByteArray &payload)
{
    // Bytes that are not JSON become an empty object here, so this is a yardstick only for
    // payloads that parse.
    return MsgWrapper::fromJson(QJsonDocument::fromJson(payload).object());
}

} // namespace

class TestControllerStateDecoder : public QObject {
    Q_OBJECT

private slots:
    void decodesAsTheFullDecoding_data();
    void decodesAsTheFullDecoding();
    void readsOnlyChangedFilesets();
    void changedFilesetSharesItsUnchangedInformation();
    void leavesOtherPayloadsToTheFullDecoding_data();
    void leavesOtherPayloadsToTheFullDecoding();
    void backgroundDecodingAnswersInOrder();
    void backgroundDecoderGoingEndsItsWaits();
};

void TestControllerStateDecoder::decodesAsTheFullDecoding_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::newRow("plain") << state({fileset(1, "INSTALLED"), fileset(2, "NOT_INSTALLED")});
    QTest::newRow("empty list") << state({});
    // The list is neither the first member nor free of blanks: spaces, tabs and line breaks stand
    // around the tokens, also before and after the whole object.
    QTest::newRow("blanks") << QByteArray(" {\n\"msgType\" : \"controllerState\" ,\t\"controllerState\" : { \"enrolled\":true,"
                                          "\"fileset\" : [ \r\n" + fileset(3, "INSTALLED") + " , "
                                          + fileset(4, "INSTALLING") + " ] } } \n");
    // A filesetRevisionId inside a dependency must not pass for the fileset's own, and the "]}" in
    // the category's name must not end the list.
    QTest::newRow("nested members") << state({fileset(5, "INSTALLED", ",\"dependencies\":[{\"filesetRevisionId\":1}]")},
                                             ",\"categoryResponse\":{\"categories\":[{\"id\":1,\"name\":\"]}\"}]}");
    // Their texts in JSON: "C:\\dir\\" and "a\\\"]b".
    QTest::newRow("backslashes") << state({fileset(6, "INSTALLED", ",\"errorMessage\":\"C:\\\\dir\\\\\""),
                                           fileset(7, "INSTALLED", ",\"errorMessage\":\"a\\\\\\\"]b\"")});
    // Filesets the fast reader leaves to QJsonDocument, beside one it reads.
    QTest::newRow("integers written as 2.0") << state({fileset(8, "INSTALLED", ",\"version\":2.0"), fileset(9, "INSTALLED")});
    // This fileset goes to QJsonDocument on both sides, so which of the two statuses counts is
    // settled in the same way.
    QTest::newRow("a key twice") << state({fileset(10, "INSTALLED", ",\"status\":\"INSTALLING\"")});
    // The message type does not have to be controllerState: a known other type that carries a
    // state is decoded too.
    QTest::newRow("other message") << QByteArray("{\"msgType\":\"newUserNotifications\",\"controllerState\":{\"fileset\":[]}}");
}

void TestControllerStateDecoder::decodesAsTheFullDecoding()
{
    QFETCH(QByteArray, payload);
    ControllerStateDecoder decoder;
    const std::optional<MsgWrapper> decoded = decoder.decode(payload);
    QVERIFY(decoded);
    const MsgWrapper expected = fullyDecoded(payload);
    QCOMPARE(decoded->msgType, expected.msgType);
    QVERIFY(decoded->controllerState);
    QVERIFY(*decoded->controllerState == *expected.controllerState);
    // A new decoder has nothing to reuse, so each fileset counts as read, also those left to
    // QJsonDocument.
    QCOMPARE(qsizetype(decoder.filesetsRead()), expected.controllerState->fileset.size());
}

void TestControllerStateDecoder::readsOnlyChangedFilesets()
{
    ControllerStateDecoder decoder;
    QVERIFY(decoder.decode(state({fileset(1, "INSTALLED"), fileset(2, "NOT_INSTALLED"), fileset(3, "INSTALLED")})));
    QCOMPARE(decoder.filesetsRead(), 3);

    // Only fileset 2 differs from the state before, in its status, so one fileset is read and two
    // are reused.
    const QByteArray changed = state({fileset(1, "INSTALLED"), fileset(2, "INSTALLING"), fileset(3, "INSTALLED")});
    const auto decoded = decoder.decode(changed);
    QVERIFY(decoded);
    QCOMPARE(decoder.filesetsRead(), 1);
    QVERIFY(*decoded->controllerState == *fullyDecoded(changed).controllerState);

    // Moved and removed filesets are found by their bytes, not their place.
    const QByteArray moved = state({fileset(3, "INSTALLED"), fileset(1, "INSTALLED")});
    const auto reordered = decoder.decode(moved);
    QVERIFY(reordered);
    QCOMPARE(decoder.filesetsRead(), 0);
    QVERIFY(*reordered->controllerState == *fullyDecoded(moved).controllerState);

    // Only the last state's records are kept.
    QVERIFY(decoder.decode(state({fileset(2, "INSTALLING")})));
    QCOMPARE(decoder.filesetsRead(), 1);
}

void TestControllerStateDecoder::changedFilesetSharesItsUnchangedInformation()
{
    ControllerStateDecoder decoder;
    const auto first = decoder.decode(state({fileset(1, "INSTALLING"), fileset(2, "INSTALLING")}));
    QVERIFY(first);
    // Fileset 1 changes its status but not its kioskInfo, 3 is new, and 2 moves to the end with a
    // new title. All three differ in their bytes, so sharing the information of fileset 1 does not
    // lower the count of 3.
    const QByteArray changed = state({fileset(1, "INSTALLED"), fileset(3, "INSTALLED"),
                                      "{\"filesetRevisionId\":2,\"kioskInfo\":{\"title\":\"Renamed\"}}"});
    const auto second = decoder.decode(changed);
    QVERIFY(second);
    QCOMPARE(decoder.filesetsRead(), 3);
    QVERIFY(*second->controllerState == *fullyDecoded(changed).controllerState);
    // Compares where the characters lie, not what they say: equal titles decoded separately would
    // have different addresses. constData does not detach a shared string.
    const auto title = [](const std::optional<MsgWrapper> &decoded, int at) {
        return decoded->controllerState->fileset.at(at).kioskInfo.title->constData();
    };
    QVERIFY(title(second, 0) == title(first, 0)); // the same information, shared
    // Sharing must not go by the revision id alone: fileset 2 was known under another title.
    QCOMPARE(second->controllerState->fileset.at(2).kioskInfo.title, QString("Renamed"));
}

void TestControllerStateDecoder::leavesOtherPayloadsToTheFullDecoding_data()
{
    QTest::addColumn<QByteArray>("payload");
    const QByteArray one = fileset(1, "INSTALLED");
    QTest::newRow("no state") << QByteArray("{\"msgType\":\"geoLocationReq\"}");
    QTest::newRow("state without list") << QByteArray("{\"msgType\":\"controllerState\",\"controllerState\":{}}");
    QTest::newRow("state twice") << QByteArray("{\"controllerState\":{\"fileset\":[]},\"msgType\":\"controllerState\","
                                               "\"controllerState\":{\"fileset\":[]}}");
    QTest::newRow("list twice") << QByteArray("{\"msgType\":\"controllerState\",\"controllerState\":{\"fileset\":[],"
                                              "\"fileset\":[]}}");
    QTest::newRow("escaped key") << QByteArray("{\"msgType\":\"controllerState\",\"controller\\u0053tate\":{\"fileset\":[]}}");
    QTest::newRow("list is null") << QByteArray("{\"msgType\":\"controllerState\",\"controllerState\":{\"fileset\":null}}");
    QTest::newRow("element not an object") << state({one, "5"});
    // A broken element spoils the whole payload; the good one beside it is not answered on its
    // own.
    QTest::newRow("element not JSON") << state({one, "{\"filesetRevisionId\":}"});
    QTest::newRow("missing comma") << QByteArray("{\"msgType\":\"controllerState\",\"controllerState\":{\"fileset\":[" + one
                                                 + " " + one + "]}}");
    // Valid JSON, but a text where the record has a number. The row below does the same for a
    // member outside the list.
    QTest::newRow("unreadable record") << state({fileset(1, "INSTALLED", ",\"progress\":\"half\"")});
    QTest::newRow("unreadable state member") << state({one}, ",\"connected\":\"yes\"");
    QTest::newRow("no message type") << QByteArray("{\"controllerState\":{\"fileset\":[]}}");
    // An unknown type is logged, which the link's own thread does.
    QTest::newRow("unknown message type") << QByteArray("{\"msgType\":\"later\",\"controllerState\":{\"fileset\":[]}}");
    QTest::newRow("text after the object") << state({one}) + "x";
    // Only the last brace is missing, so the list itself is complete and the fault shows at the
    // very end.
    QTest::newRow("unclosed") << state({one}).chopped(1);
    // Seventy lists inside each other in an otherwise unknown member: the nesting alone makes the
    // decoder decline.
    QTest::newRow("deep nesting") << state({fileset(1, "INSTALLED", (",\"x\":" + QByteArray(70, '[') + QByteArray(70, ']')).constData())});
}

void TestControllerStateDecoder::leavesOtherPayloadsToTheFullDecoding()
{
    QFETCH(QByteArray, payload);
    ControllerStateDecoder decoder;
    // Declining is an empty answer, not an exception; a throw would fail the test.
    QVERIFY(!decoder.decode(payload));
}

// Each payload's bytes are dropped by the caller at once: the decoder keeps
// what it needs. The answers come in the order asked, and only states count.
void TestControllerStateDecoder::backgroundDecodingAnswersInOrder()
{
    BackgroundStateDecoder decoder;
    QList<OneShot<std::optional<MsgWrapper>>> waits;
    for (const QByteArray &payload : {state({fileset(1, "INSTALLED"), fileset(2, "INSTALLED")}),
                                      QByteArray("{\"msgType\":\"geoLocationReq\"}"),
                                      state({fileset(1, "INSTALLED"), fileset(2, "INSTALLING")})}) {
        QByteArray owner = payload;
        // Given twice, as the bytes to read and as their owner. The local copy ends with each
        // round, before any answer is waited for.
        waits.append(decoder.decode(owner, owner));
    }
    const auto first = test::waitFor(waits[0]);
    QVERIFY(first);
    QCOMPARE(first->controllerState->fileset.size(), 2);
    // A payload that is declined still gets its answer, in its own turn.
    QVERIFY(!test::waitFor(waits[1]));
    const auto third = test::waitFor(waits[2]);
    QVERIFY(third);
    QCOMPARE(third->controllerState->fileset.at(1).status, KioskFilesetStatus::installing);
    // The message in between did not replace the kept state: compared with the first payload only
    // fileset 2 changed, so one was read.
    QCOMPARE(decoder.filesetsRead(), 1);
}

void TestControllerStateDecoder::backgroundDecoderGoingEndsItsWaits()
{
    QList<QByteArray> many;
    // A large state, so that the decoding is likely to be still going on when the decoder is
    // destroyed.
    for (int id = 1; id <= 2000; ++id) {
        many.append(fileset(id, "INSTALLED"));
    }
    auto decoder = std::make_unique<BackgroundStateDecoder>();
    const QByteArray payload = state(many);
    const auto wait = decoder->decode(payload, payload);
    decoder.reset();
    // Checked before any event is processed: destroying the decoder must itself complete the wait,
    // or a coroutine awaiting it would hang.
    QVERIFY(wait.isCompleted());
    // The waiting side gets the same empty answer as for a declined payload.
    QVERIFY(!test::waitFor(wait));
}

QTEST_GUILESS_MAIN(TestControllerStateDecoder)
#include "tst_controller_state_decoder.moc"

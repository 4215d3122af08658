/*
 * Checks that the fast reader of fileset records either gives the same record as the full decoding
 * through QJsonDocument or gives none. Each row has a text and whether the fast reader must take
 * it. It is read once with spare bytes behind it in memory and once without, and a record that
 * comes out is compared with the full one. The last test sends several texts through one parser, a
 * broken one among them, to show that no text affects another.
 */
#include "json/fast_json_parser.h"
#include "zpcld/records/kiosk_fileset.h"

#include <QJsonDocument>
#include <QtTest>

// Declared before the test texts: moc does not read past raw string literals.
class TestFastRecordReading : public QObject {
    Q_OBJECT

private slots:
    void readsAsTheFullDecodingOrNotAtAll_data();
    void readsAsTheFullDecodingOrNotAtAll();
    void oneParserReadsManyTexts();
};

namespace {

// A fileset with a member of every kind the record has.
const QByteArray completeFileset =
    R"({"filesetId":12,"filesetRevisionId":1012,"status":"INSTALL_FAILED","statusTime":1700000000123,
        "progress":0.25,"version":3,"downloadCount":-7,"package":true,"update":false,"updateAvailable":true,
        "isVpp":false,"errorMessage":"Disk \"C:\\\" is full\n","packageUninstallable":true,
        "installability":"INSTALLABLE","uninstallability":"NOT_INSTALLABLE","reinstallability":"INSTALLABLE",
        "rebootMode":"FORCE_REBOOT","dependencies":[{"filesetRevisionId":7,"version":2,"filesetId":70},{}],
        "dependentFilesetInstalled":false,"licenseAssignment":"ASSIGN_LICENSE_TO_DEVICE",
        "rebootDeadlineDate":"1700000999","triggerAssociationId":9223372036854775807,"distance":-9223372036854775808,
        "kioskInfo":{"categoryId":4,"title":"Caf\u00e9 \u00fc \ud83d\ude00 \t","iconData":"iVBORw0KGgo=",
                     "description":"<b>Fast</b> & safe","rating":4.5,"itunesStoreUrl":"https://example.test/a",
                     "filesetType":"MAC_APP","mdmIconId":77,"publisher":"Brightdesk","releaseDate":"2026-01-02",
                     "version":"1.2.3","size":{"value":123456789,"displayValue":"123.5 MB"}}})";

// Puts members into the information object: "rating":4 gives
// {"filesetRevisionId":1,"kioskInfo":{"rating":4}}.
QByteArray withInfo(const QByteArray &members)
{
    return R"({"filesetRevisionId":1,"kioskInfo":{)" + members + "}}";
}

// The record as the full decoding reads it; none when that fails.
std::optional<KioskFileset> fullyRead(const QByteArray &text)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    // A list at the top parses without an error, so it is turned away separately.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    // A record of the wrong shape is reported by an exception, which counts as not read, just like
    // a parse error.
    try {
        return KioskFileset::fromJson(document.object());
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

// `text` read by the fast reader; `room` spare bytes follow it in memory.
std::optional<KioskFileset> fastRead(const QByteArray &text, qsizetype room)
{
    // The spare bytes belong to the buffer but not to the text: the parser gets a view of the text
    // alone and, beside it, the size of the whole buffer. With a room of 0 nothing readable is
    // promised behind the text.
    const QByteArray buffer = text + QByteArray(room, ' ');
    FastJsonParser parser;
    std::optional<KioskFileset> fileset;
    // The record is built inside the callback. When the text does not parse the callback leaves
    // nothing behind, and the result stays empty.
    parser.parse(QByteArrayView(buffer).first(text.size()), buffer.size(), [&fileset](const FastJsonValue &root) {
        fileset = KioskFileset::fromFastJson(root);
        // Tells the parser whether the record was taken, so a valid text of the wrong shape counts
        // as not read.
        return fileset.has_value();
    });
    return fileset;
}

} // namespace

void TestFastRecordReading::readsAsTheFullDecodingOrNotAtAll_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("readFast");

    // Its numbers include both ends of the signed 64-bit range. The first value past the upper
    // end, 9223372036854775808, is the row "beyond 64 bits" below.
    QTest::newRow("complete") << completeFileset << true;
    // An empty kioskInfo is all a record needs; leaving it out, as in "no information" below,
    // makes the fast reader decline.
    QTest::newRow("least") << QByteArray(R"({"kioskInfo":{}})") << true;
    QTest::newRow("nulls") << QByteArray(R"({"filesetId":null,"status":null,"dependencies":null,"licenseAssignment":null,
                                            "kioskInfo":{"title":null,"size":null,"rating":null}})")
                           << true;
    QTest::newRow("unknown members") << QByteArray(R"({"later":[1,{"a":[[]]},"x"],"kioskInfo":{"more":{"b":null}}})")
                                     << true;
    QTest::newRow("members out of order") << QByteArray(R"({"kioskInfo":{"version":"2","title":"T"},"status":"INSTALLED",
                                                      "filesetId":3})")
                                          << true;
    QTest::newRow("escaped key") << withInfo(R"("\u0074itle":"T")") << true;
    // The key is one character longer than "title". Compared as a C string it would end at the NUL
    // and wrongly pass for the title.
    QTest::newRow("key with a NUL") << withInfo(R"("title\u0000":"T")") << true;
    QTest::newRow("unknown status") << QByteArray(R"({"status":"LATER_STATUS","kioskInfo":{}})") << true;
    // The size may come as a number or as decimal text, so "-12" is taken, while "12 MB" below is
    // not.
    QTest::newRow("size as decimal text") << withInfo(R"("size":{"value":"-12"})") << true;
    QTest::newRow("deadline not a number") << QByteArray(R"({"rebootDeadlineDate":"soon","kioskInfo":{}})") << true;
    QTest::newRow("integer as rating") << withInfo(R"("rating":4)") << true;
    // The largest finite double: reading it must not overflow to infinity.
    QTest::newRow("large rating") << withInfo(R"("rating":1.7976931348623157e308)") << true;

    // Left to the full decoding: it reads these, or fails with its error.
    QTest::newRow("size as other text") << withInfo(R"("size":{"value":"12 MB"})") << false;
    // Written as a whole number in JSON's eyes, but the fast reader takes integers only without a
    // fraction part.
    QTest::newRow("integer with a fraction part") << QByteArray(R"({"filesetId":4.0,"kioskInfo":{}})") << false;
    QTest::newRow("fraction") << QByteArray(R"({"filesetId":4.5,"kioskInfo":{}})") << false;
    QTest::newRow("integer as text") << QByteArray(R"({"filesetId":"4","kioskInfo":{}})") << false;
    QTest::newRow("beyond 64 bits") << QByteArray(R"({"filesetId":9223372036854775808,"kioskInfo":{}})") << false;
    // The rating is a floating-point member, yet an integer this large, 2 to the power of 64 less
    // one, is still left to the full decoding.
    QTest::newRow("number beyond 64 bits") << withInfo(R"("rating":18446744073709551615)") << false;
    QTest::newRow("boolean as number") << QByteArray(R"({"package":1,"kioskInfo":{}})") << false;
    QTest::newRow("key twice") << QByteArray(R"({"status":"INSTALLED","status":"NOT_INSTALLED","kioskInfo":{}})")
                               << false;
    QTest::newRow("no information") << QByteArray(R"({"filesetId":1})") << false;
    QTest::newRow("null information") << QByteArray(R"({"kioskInfo":null})") << false;
    QTest::newRow("information as text") << QByteArray(R"({"kioskInfo":"x"})") << false;
    QTest::newRow("dependencies as object") << QByteArray(R"({"dependencies":{},"kioskInfo":{}})") << false;
    QTest::newRow("dependency as number") << QByteArray(R"({"dependencies":[1],"kioskInfo":{}})") << false;
    QTest::newRow("list") << QByteArray(R"([{"kioskInfo":{}}])") << false;
    QTest::newRow("two values") << QByteArray(R"({"kioskInfo":{}} {})") << false;
    // Members the record does not know are skipped but still have to be valid JSON.
    QTest::newRow("broken unknown member") << QByteArray(R"({"later":[1,,2],"kioskInfo":{}})") << false;
    // An ordinary literal, since the raw byte 1 is wanted in the text and not an escape. The z is
    // no hex digit and so ends \x01; the row with bad UTF-8 is written in the same way.
    QTest::newRow("control character") << withInfo("\"title\":\"a\x01z\"") << false;
    QTest::newRow("lone surrogate") << withInfo(R"("title":"\ud800")") << false;
    // The byte C3 opens a two-byte character, but 28 is a plain "(" and cannot continue it.
    QTest::newRow("bad UTF-8") << withInfo("\"title\":\"a\xC3\x28z\"") << false;
    QTest::newRow("truncated") << completeFileset.first(completeFileset.size() - 1) << false;
}

// Whatever the fast reader takes, it reads exactly as the full decoding; it
// does so whether it reads the text in place or from its own copy.
void TestFastRecordReading::readsAsTheFullDecodingOrNotAtAll()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, readFast);
    // With 0 there is nothing behind the text, with 64 there are spare blanks; the answer must be
    // the same.
    for (const qsizetype room : {0, 64}) {
        const std::optional<KioskFileset> fast = fastRead(text, room);
        QCOMPARE(fast.has_value(), readFast);
        if (fast) {
            const std::optional<KioskFileset> full = fullyRead(text);
            // The full decoding must succeed as well: the fast reader may decline a good text but
            // must never take one that the full decoding rejects.
            QVERIFY(full);
            QVERIFY(*fast == *full);
        }
    }
}

void TestFastRecordReading::oneParserReadsManyTexts()
{
    FastJsonParser parser;
    QList<KioskFileset> read;
    // The third text breaks off after its first brace, so the parser has to recover from a failure
    // before it reads the last one.
    for (const QByteArray &text : {completeFileset, QByteArray(R"({"kioskInfo":{"title":"x"}})"), QByteArray("{"),
                                   withInfo(R"("title":"last")")}) {
        parser.parse(text, text.size(), [&read](const FastJsonValue &root) {
            // A record that cannot be read becomes a default one. The count then still fits, and
            // the comparisons below show which text went wrong.
            read.append(KioskFileset::fromFastJson(root).value_or(KioskFileset()));
            return true;
        });
    }
    // Four texts give three records, as the callback is not called for the broken one.
    QCOMPARE(read.size(), 3);
    // Compared only after all the later texts were read, so a record that still pointed into the
    // parser's memory would show up here.
    QVERIFY(read.at(0) == *fullyRead(completeFileset));
    QCOMPARE(read.at(1).kioskInfo.title, QStringLiteral("x"));
    QCOMPARE(read.at(2).kioskInfo.title, QStringLiteral("last"));
}

QTEST_GUILESS_MAIN(TestFastRecordReading)
#include "tst_fast_record_reading.moc"

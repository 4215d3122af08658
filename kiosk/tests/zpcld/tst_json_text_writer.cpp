/*
 * Drives JsonTextWriter call by call and compares the exact bytes it produces, so spelling, member
 * order and commas are pinned down as well as the parsed meaning. A test with a _data partner runs
 * once per row, and QFETCH finds a column by the name and type declared there, so the two must
 * change together. Without a device the writer keeps its whole text for text(). With one it hands
 * pieces over while it writes, and finish() delivers the rest and reports whether the device took
 * it.
 */
#include "json/json_text_writer.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <cmath>
#include <limits>

class TestJsonTextWriter : public QObject {
    Q_OBJECT

private slots:
    void texts_data()
    {
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("plain") << QByteArray("abc") << QByteArray("\"abc\"");
        // A null QByteArray is still written as an empty string, not as JSON null.
        QTest::newRow("empty") << QByteArray() << QByteArray("\"\"");
        QTest::newRow("quote and backslash") << QByteArray("a\"b\\c") << QByteArray("\"a\\\"b\\\\c\"");
        QTest::newRow("line breaks and tab") << QByteArray("a\nb\rc\td") << QByteArray("\"a\\nb\\rc\\td\"");
        // Bytes 8 and 12 have short escapes in JSON; 1 and 31 have none and take the four-digit
        // form, with hex letters in upper case.
        QTest::newRow("other control characters") << QByteArray("\x01\x08\x0c\x1f") << QByteArray("\"\\u0001\\b\\f\\u001F\"");
        // The length is passed because the constructor would otherwise stop at the NUL and take
        // just the "a".
        QTest::newRow("NUL inside") << QByteArray("a\0b", 3) << QByteArray("\"a\\u0000b\"");
        QTest::newRow("slash and delete as they are") << QByteArray("/\x7f") << QByteArray("\"/\x7f\"");
        QTest::newRow("UTF-8 as it is") << QByteArray("Caf\xc3\xa9 \xf0\x9f\x98\x80") << QByteArray("\"Caf\xc3\xa9 \xf0\x9f\x98\x80\"");
        QTest::newRow("markup as it is") << QByteArray("<b>&amp;</b>") << QByteArray("\"<b>&amp;</b>\"");
    }

    void texts()
    {
        QFETCH(QByteArray, utf8);
        QFETCH(QByteArray, written);
        JsonTextWriter writer;
        writer.value(utf8);
        QCOMPARE(writer.text(), written);

        // The QString overload must give the same bytes. The four-byte character of the UTF-8 row
        // is a surrogate pair here and has to be joined again.
        JsonTextWriter fromString;
        fromString.value(QString::fromUtf8(utf8));
        QCOMPARE(fromString.text(), written);
    }

    void integers_data()
    {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("zero") << qint64(0) << QByteArray("0");
        QTest::newRow("negative") << qint64(-1) << QByteArray("-1");
        // This is 2^53 + 1: on a way through double it would come out as 9007199254740992.
        QTest::newRow("beyond double precision") << qint64(9007199254740993) << QByteArray("9007199254740993");
        QTest::newRow("largest") << std::numeric_limits<qint64>::max() << QByteArray("9223372036854775807");
        // Its magnitude does not fit a qint64, so negating it before writing the digits would
        // overflow.
        QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << QByteArray("-9223372036854775808");
    }

    void integers()
    {
        QFETCH(qint64, number);
        QFETCH(QByteArray, written);
        JsonTextWriter writer;
        writer.value(number);
        QCOMPARE(writer.text(), written);
    }

    void fractions_data()
    {
        QTest::addColumn<double>("number");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("half") << 0.5 << QByteArray("0.5");
        QTest::newRow("whole number without a fraction") << 50.0 << QByteArray("50");
        QTest::newRow("shortest that reads back") << 0.1 << QByteArray("0.1");
        QTest::newRow("coordinates") << -122.4194155 << QByteArray("-122.4194155");
        QTest::newRow("negative zero as zero") << -0.0 << QByteArray("0");
        QTest::newRow("large") << 1e21 << QByteArray("1e+21");
        QTest::newRow("small") << 1.5e-7 << QByteArray("1.5e-07");
        // JSON has no spelling for NaN or the infinities; null keeps the text parseable.
        QTest::newRow("not a number") << std::nan("") << QByteArray("null");
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << QByteArray("null");
        QTest::newRow("negative infinity") << -std::numeric_limits<double>::infinity() << QByteArray("null");
    }

    void fractions()
    {
        QFETCH(double, number);
        QFETCH(QByteArray, written);
        JsonTextWriter writer;
        // Two values in an array let each row check the comma as well: 0.5 gives [0.5,0.5].
        writer.beginArray();
        writer.value(number);
        writer.value(number);
        writer.endArray();
        QCOMPARE(writer.text(), "[" + written + "," + written + "]");
    }

    // Compared as text because a QJsonObject sorts its keys and would hide a changed order: zeta
    // must stay before alpha. The nesting checks that a comma follows a closed container, and that
    // none follows an opening bracket or a key.
    void membersStayInTheirOrder()
    {
        JsonTextWriter writer;
        writer.beginObject();
        writer.member("zeta", 1);
        writer.member("alpha", true);
        // An unset optional keeps its key and gets null; the member is not dropped.
        writer.member("empty", std::optional<qint64>());
        writer.member("some", std::optional<qint64>(7));
        writer.key("list");
        writer.beginArray();
        writer.beginObject();
        writer.endObject();
        writer.beginArray();
        writer.endArray();
        writer.value(false);
        writer.null();
        writer.endArray();
        writer.key("inner");
        writer.beginObject();
        writer.member("name", QStringLiteral("x"));
        writer.endObject();
        writer.member("last", QByteArray("y"));
        writer.endObject();
        QCOMPARE(writer.text(),
                 QByteArray("{\"zeta\":1,\"alpha\":true,\"empty\":null,\"some\":7,\"list\":[{},[],false,null],\"inner\":{\"name\":\"x\"},\"last\":\"y\"}"));
    }

    void keysAreEscaped()
    {
        JsonTextWriter writer;
        writer.beginObject();
        writer.member("a\"b", 1);
        writer.endObject();
        QCOMPARE(writer.text(), QByteArray("{\"a\\\"b\":1}"));
    }

    void longTextReachesTheDeviceWhileWritten()
    {
        // Quoted, 0 to 49999 come to 388891 bytes with commas and brackets, well past the four
        // pieces of 64 KiB asked for below.
        const int count = 50000;
        QBuffer device;
        QVERIFY(device.open(QIODevice::WriteOnly));
        JsonTextWriter streamed(&device);
        JsonTextWriter held;
        streamed.beginArray();
        held.beginArray();
        for (int n = 0; n < count; ++n) {
            streamed.value(QByteArray::number(n));
            held.value(QByteArray::number(n));
        }
        // Pieces have gone to the device; what is held is less than one piece and a value.
        QVERIFY(device.data().size() > 0);
        // The longest value with its quotes and comma is 8 bytes, so 16 bytes of slack are enough.
        QVERIFY(streamed.text().size() < 64 * 1024 + 16);
        streamed.endArray();
        held.endArray();
        QVERIFY(held.text().size() > 4 * 64 * 1024);
        // Must come before the comparison: until then the tail is still in the writer.
        QVERIFY(streamed.finish());
        QCOMPARE(device.data(), held.text());
        QCOMPARE(QJsonDocument::fromJson(device.data()).array().size(), count);
    }

    void refusedWriteIsReported()
    {
        QBuffer device;
        // A buffer opened for reading refuses writes. The text is far shorter than a piece, so
        // finish() is where the failure has to show.
        QVERIFY(device.open(QIODevice::ReadOnly));
        JsonTextWriter writer(&device);
        writer.beginObject();
        writer.member("a", 1);
        writer.endObject();
        QVERIFY(!writer.finish());
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestJsonTextWriter)
#include "tst_json_text_writer.moc"

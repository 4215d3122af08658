/*
 * Tests the property list reader on its binary and its XML form. Fixture files holding the same
 * list in both forms must give the same map, while small hand-made inputs cover single value types
 * and damaged data. Helpers assemble binary lists from object bytes, so that a case can break one
 * detail at a time. Malformed input has to end in PropertyListError, and a closing sweep cuts and
 * alters a valid file to look for other outcomes.
 */
#include "services/config/property_list.h"

#include <QDateTime>
#include <QFile>
#include <QTimeZone>
#include <QtTest>

namespace {

// An unreadable file gives an empty array and no error, so a caller that depends on the content
// has to check for that. The folder macro must be a string literal, since it is joined to the
// slash at compile time.
QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(ZP_TEST_DATA_DIR "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray bigEndian(quint64 value, int size)
{
    QByteArray bytes;
    // Goes from the highest byte down. 300 in 8 bytes becomes six zero bytes, then 0x01 and 0x2C.
    for (int i = size - 1; i >= 0; --i) {
        bytes.append(char((value >> (8 * i)) & 0xFF));
    }
    return bytes;
}

// A binary property list from its object bytes (1-byte offsets and references).
QByteArray binaryList(const QList<QByteArray> &objects, quint64 topObject = 0)
{
    QByteArray bytes("bplist00");
    QByteArray offsets;
    for (const QByteArray &object : objects) {
        // Taken before the object is appended, so it is the object's start: 8 for the first, right
        // behind the signature. One byte holds it, which limits these lists to objects that start
        // below 256.
        offsets.append(char(bytes.size()));
        bytes.append(object);
    }
    const quint64 offsetTable = quint64(bytes.size());
    bytes.append(offsets);
    // Begins the 32-byte trailer: six filler bytes, the offset size 1, the reference size 1, then
    // object count, top object and position of the offset table in 8 bytes each.
    bytes.append(QByteArray(6, '\0'));
    bytes.append(char(1));
    bytes.append(char(1));
    bytes.append(bigEndian(quint64(objects.size()), 8));
    bytes.append(bigEndian(topObject, 8));
    bytes.append(bigEndian(offsetTable, 8));
    return bytes;
}

QVariantMap expectedFixture()
{
    // Integers are written as qint64 because both readers are expected to deliver that type. The
    // list under "extra" mixes value types to cover nesting.
    return QVariantMap{
        {QStringLiteral("server"), QStringLiteral("mgmt.example.test")},
        {QStringLiteral("kioskPort"), qint64(20021)},
        {QStringLiteral("monitorPort"), qint64(20011)},
        {QStringLiteral("primaryPort"), qint64(20016)},
        {QStringLiteral("debugLevel"), qint64(100)},
        {QStringLiteral("fileCheckInterval"), qint64(3600)},
        {QStringLiteral("tickleInterval"), qint64(60)},
        {QStringLiteral("booster1"), QStringLiteral("relay1")},
        {QStringLiteral("booster1Port"), qint64(30001)},
        {QStringLiteral("booster2"), QStringLiteral("relaisstation-ü")},
        {QStringLiteral("booster2Port"), qint64(30002)},
        {QStringLiteral("note"), QStringLiteral("ignored")},
        {QStringLiteral("extra"),
         QVariantList{qint64(1), 2.5, true, QByteArray("\x00\x01", 2),
                      QVariantMap{{QStringLiteral("nested"), QStringLiteral("x")}}}},
        {QStringLiteral("when"), QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), QTimeZone::utc())},
    };
}

} // namespace

class PropertyListTest : public QObject {
    Q_OBJECT

private slots:
    void signature()
    {
        QVERIFY(PropertyList::isBinary(fixture("config.bplist")));
        // The signature check accepts another version number, although parseBinary refuses such a
        // list in the malformed cases below.
        QVERIFY(PropertyList::isBinary("bplist15..."));
        QVERIFY(!PropertyList::isBinary(fixture("config.plist")));
        QVERIFY(!PropertyList::isBinary("bplis"));
    }

    void readsBothFormatsOfTheSameList()
    {
        const QVariantMap expected = expectedFixture();
        const QVariant binary = PropertyList::parseBinary(fixture("config.bplist"));
        const QVariant xml = PropertyList::parseXml(QString::fromUtf8(fixture("config.plist")));
        // A QVariantMap keeps its keys sorted, so equal key lists mean that no entry was lost or
        // added.
        QCOMPARE(binary.toMap().keys(), expected.keys());
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            QCOMPARE(binary.toMap().value(it.key()), it.value());
            QCOMPARE(xml.toMap().value(it.key()), it.value());
        }
        // Comparing variants can convert between number types, so equal values alone would not
        // show that the integer arrived as a 64-bit one.
        QCOMPARE(binary.toMap().value(QStringLiteral("kioskPort")).typeId(), int(QMetaType::LongLong));
        QCOMPARE(xml.toMap().value(QStringLiteral("kioskPort")).typeId(), int(QMetaType::LongLong));
    }

    void readsXmlValues_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QVariant>("expected");
        // The spaces at both ends belong to the value and must survive, while the entity is
        // resolved to a plain ampersand.
        QTest::newRow("string") << QStringLiteral("<string> a &amp; b </string>") << QVariant(QStringLiteral(" a & b "));
        QTest::newRow("empty string") << QStringLiteral("<string/>") << QVariant(QString());
        QTest::newRow("negative integer") << QStringLiteral("<integer>-42</integer>") << QVariant(qint64(-42));
        // This is 2^64 - 1, which does not fit a qint64; the reader has to switch to the unsigned
        // type.
        QTest::newRow("unsigned beyond signed") << QStringLiteral("<integer>18446744073709551615</integer>")
                                                << QVariant(quint64(18446744073709551615ULL));
        QTest::newRow("real") << QStringLiteral("<real>2.5</real>") << QVariant(2.5);
        QTest::newRow("false") << QStringLiteral("<false/>") << QVariant(false);
        // Line breaks and spaces around the Base64 text are skipped: AAE= gives the bytes 0 and 1.
        QTest::newRow("data") << QStringLiteral("<data>\n AAE=\n</data>") << QVariant(QByteArray("\x00\x01", 2));
        QTest::newRow("nested") << QStringLiteral("<array><dict><key>k</key><array/></dict></array>")
                                << QVariant(QVariantList{QVariantMap{{QStringLiteral("k"), QVariantList{}}}});
    }

    void readsXmlValues()
    {
        QFETCH(QString, element);
        QFETCH(QVariant, expected);
        const QVariant value = PropertyList::parseXml(QStringLiteral("<plist version=\"1.0\">") + element + QStringLiteral("</plist>"));
        QCOMPARE(value, expected);
        // Tells apart values that compare equal after conversion, such as signed and unsigned
        // numbers.
        QCOMPARE(value.typeId(), expected.typeId());
    }

    void rejectsMalformedXml_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        // The plist end tag arrives while the dict is still open.
        QTest::newRow("not closed") << QStringLiteral("<plist><dict><key>a</key><string>b</string></plist>");
        QTest::newRow("key without value") << QStringLiteral("<plist><dict><key>a</key></dict></plist>");
        QTest::newRow("value without key") << QStringLiteral("<plist><dict><string>b</string></dict></plist>");
        // Starting with digits is not enough: the whole text has to be a number.
        QTest::newRow("bad integer") << QStringLiteral("<plist><integer>12a</integer></plist>");
        QTest::newRow("bad date") << QStringLiteral("<plist><date>yesterday</date></plist>");
        QTest::newRow("bad data") << QStringLiteral("<plist><data>!!!</data></plist>");
        QTest::newRow("unknown element") << QStringLiteral("<plist><number>1</number></plist>");
        QTest::newRow("two values") << QStringLiteral("<plist><true/><false/></plist>");
        QTest::newRow("element in a string") << QStringLiteral("<plist><string>a<b/></string></plist>");
        // The first element is complete and valid, so the reader must also look at what follows
        // it.
        QTest::newRow("text after the root") << QStringLiteral("<plist><true/></plist><more/>");
    }

    void rejectsMalformedXml()
    {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(PropertyListError, PropertyList::parseXml(text));
    }

    // Builds one list by hand to cover markers and integer widths. The first object refers to
    // objects 1 and 2 as key and value, and object 2 refers to objects 3 to 7, in the order of the
    // expected list.
    void readsHandMadeBinaryObjects()
    {
        // A dictionary {"k": [1-byte 7, 2-byte 300, 8-byte -1, true, "é" (UTF-16)]}.
        const QVariant value = PropertyList::parseBinary(binaryList({
            QByteArray("\xD1\x01\x02", 3),
            QByteArray("\x51k", 2),
            QByteArray("\xA5\x03\x04\x05\x06\x07", 6),
            QByteArray("\x10\x07", 2),
            QByteArray("\x11\x01\x2C", 3),
            QByteArray("\x13\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 9),
            QByteArray("\x09", 1),
            QByteArray("\x61\x00\xE9", 3),
        }));
        // The integers arrive as qint64 whatever their stored width: 0x012C in two bytes is 300,
        // and eight 0xFF bytes are -1.
        QCOMPARE(value, QVariant(QVariantMap{{QStringLiteral("k"), QVariantList{qint64(7), qint64(300), qint64(-1), true,
                                                                               QStringLiteral("é")}}}));
    }

    void rejectsMalformedBinary_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // An array holding the integer 7. It parses as it stands, so each case made from it fails
        // for its one change.
        const QByteArray valid = binaryList({QByteArray("\xA1\x01", 2), QByteArray("\x10\x07", 2)});
        QTest::newRow("only the signature") << QByteArray("bplist00");
        QTest::newRow("other version") << QByteArray("bplist15") + valid.mid(8);
        // Taking 40 bytes off the end removes the whole 32-byte trailer and a little more.
        QTest::newRow("truncated") << fixture("config.bplist").chopped(40);
        QTest::newRow("top object out of range") << binaryList({QByteArray("\x10\x07", 2)}, 5);
        // Object 0 refers to object 0. A reader that simply followed references would recurse
        // without end.
        QTest::newRow("array contains itself") << binaryList({QByteArray("\xA1\x00", 2)});
        QTest::newRow("reference past the objects") << binaryList({QByteArray("\xA1\x09", 2)});
        // The string announces 0x7F = 127 characters, but none follow.
        QTest::newRow("length past the end") << binaryList({QByteArray("\x5F\x10\x7F", 3)});
        // Key and value both refer to the integer in object 1.
        QTest::newRow("dictionary key not a string") << binaryList({QByteArray("\xD1\x01\x01", 3), QByteArray("\x10\x07", 2)});
        QTest::newRow("unknown type") << binaryList({QByteArray("\x70", 1)});
        // The count is 2^63 - 1. Adding it to a position would overflow a signed 64-bit number, so
        // it has to be refused before such a sum.
        QTest::newRow("huge count") << binaryList({QByteArray("\xAF\x13\x7F\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 10)});
        QByteArray badOffsets = valid;
        // The last byte is the low byte of the offset table's position, which becomes 0xF0 = 240
        // in a list of 46 bytes.
        badOffsets[badOffsets.size() - 1] = char(0xF0);
        QTest::newRow("offset table outside the file") << badOffsets;
        QByteArray zeroSizes = valid;
        // The trailer starts 32 bytes before the end and the offset size is its seventh byte, so
        // it lies 26 bytes before the end.
        zeroSizes[zeroSizes.size() - 26] = 0;
        QTest::newRow("offset size 0") << zeroSizes;
    }

    void rejectsMalformedBinary()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY_THROWS_EXCEPTION(PropertyListError, PropertyList::parseBinary(bytes));
    }

    // Every shortened or single-byte-changed form of a valid file either
    // parses or fails with PropertyListError, never anything worse.
    void survivesDamagedBinary()
    {
        const QByteArray valid = fixture("config.bplist");
        // A missing fixture would be empty, both loops would do nothing and the final check would
        // pass with 0 >= 0.
        QVERIFY(!valid.isEmpty());
        int rejected = 0;
        const auto attempt = [&rejected](const QByteArray &bytes) {
            // Only PropertyListError is caught. Another exception leaves the lambda and fails the
            // test.
            try {
                PropertyList::parseBinary(bytes);
            } catch (const PropertyListError &) {
                ++rejected;
            }
        };
        for (qsizetype length = 0; length < valid.size(); ++length) {
            attempt(valid.left(length));
        }
        // Starts behind the 8-byte signature, so the changes hit the objects, the offset table and
        // the trailer.
        for (qsizetype i = 8; i < valid.size(); ++i) {
            // Sets a byte to no bits, all bits or just the low half. Where the byte already had
            // that value, the list stays valid.
            for (const char change : {char(0x00), char(0xFF), char(0x0F)}) {
                QByteArray damaged = valid;
                damaged[i] = change;
                attempt(damaged);
            }
        }
        // The shortened forms, lengths 0 to size - 1, make up as many rejections as the file has
        // bytes. A changed byte may still parse, so there is only a lower bound.
        QVERIFY(rejected >= valid.size());
    }
};

QTEST_GUILESS_MAIN(PropertyListTest)
#include "property_list_test.moc"

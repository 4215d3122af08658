/*
 * Checks the list models behind the catalogue, and what becomes of received icons and descriptions
 * on their way to the screen. FilesetListModel is given whole lists through setFilesets, and the
 * tests watch which rows and roles it reports as changed. An icon text is followed through the
 * converter and the model's source role to the image provider and ReceivedIcon::decode, which
 * either yields a picture or names a problem. Descriptions are reduced to plain text. Where a text
 * names a local file, FileOpenWatch shows whether anything opened it.
 */
#include "catalogue_fixtures.h"
#include "frame/log_capture.h"
#include "screens/desktop_home/catalogue/category_list_model.h"
#include "screens/desktop_home/catalogue/fileset_list_model.h"
#include "support/file_open_watch.h"
#include "utils/html_text.h"
#include "widgets/raster_image_format.h"
#include "widgets/received_icon.h"
#include "widgets/received_icon_provider.h"
#include "zpcld/catalogue_store/convert_types.h"
#include "zpcld/catalogue_store/icon_address.h"
#include "zpcld/catalogue_store/icon_data_cache.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <memory>

// The grid's model is updated in place, keyed by revision id.
class TestFilesetListModel : public QObject {
    Q_OBJECT

private slots:
    void statusChangeChangesOneRow();
    void neighbouringChangesMakeOneRange();
    void insertsRemovesAndMoves();
    void actionStatusLastsUntilNextFilesets();
    void roles();
    void plainDescription_data();
    void plainDescription();
    void iconSourceRole_data();
    void iconSourceRole();
    void rasterIconsAreDecoded_data();
    void rasterIconsAreDecoded();
    void largeIconIsScaledToTheShownSize_data();
    void largeIconIsScaledToTheShownSize();
    void iconsThatAreNotShown_data();
    void iconsThatAreNotShown();
    void svgIconDoesNotOpenTheFileItLinks();
    void providerLogsEachIconOnce();
    void categoryIconSources();
    void hostileDescription_data();
    void hostileDescription();
    void descriptionNamingFilesOpensNone_data();
    void descriptionNamingFilesOpensNone();
};

namespace {

// Reads the ids through data() in row order, as a view would, so a wrong move shows up here as
// well as a wrong set of rows.
QList<qint64> rowIds(const FilesetListModel &model)
{
    QList<qint64> ids;
    for (int row = 0; row < model.rowCount(); ++row) {
        ids.append(model.data(model.index(row), FilesetListModel::RevisionIdRole).toLongLong());
    }
    return ids;
}

} // namespace

void TestFilesetListModel::statusChangeChangesOneRow()
{
    FilesetListModel model;
    // The tester listens to the model's signals and turns any breach of the item model rules into
    // a test failure. It has to exist before the first change to see them all.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QList<FilesetModel> filesets{fileset(1, QStringLiteral("a")), fileset(2, QStringLiteral("b")), fileset(3, QStringLiteral("c"))};
    model.setFilesets(filesets);
    // The spies are made after the first fill, so only the later updates are counted.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);

    // The status object is shared: it changes in place before the next fetch.
    filesets[1].installationStatus->status = FilesetStatus::installed;
    // Copies of a fileset point to the same status object, so comparing the new list with kept
    // copies would find no difference. For the one dataChanged expected here, the model has to
    // remember the earlier status by value.
    model.setFilesets(filesets);
    QCOMPARE(resets.count(), 0);
    QCOMPARE(inserts.count(), 0);
    QCOMPARE(changes.count(), 1);
    // The arguments of dataChanged are the first index, the last index and the list of roles, at
    // 0, 1 and 2.
    QCOMPARE(changes.first().at(0).toModelIndex().row(), 1);
    QCOMPARE(model.data(model.index(1), FilesetListModel::ActionKindRole).toString(), QStringLiteral("uninstall"));
    // Only the roles that follow the status are due: the cards keep their
    // titles and icons.
    const auto roles = changes.first().at(2).value<QList<int>>();
    QVERIFY(roles.contains(FilesetListModel::ActionKindRole));
    QVERIFY(roles.contains(FilesetListModel::StatusNameRole));
    QVERIFY(roles.contains(FilesetListModel::ProblemTextRole));
    QVERIFY(!roles.contains(FilesetListModel::TitleRole));
    QVERIFY(!roles.contains(FilesetListModel::IconSourceRole));

    changes.clear();
    // The same list again must be silent, which also shows that the remembered status was brought
    // up to date by the previous call.
    model.setFilesets(filesets);
    QCOMPARE(changes.count(), 0);

    // A new title is more than a status: every role is due, in a range of
    // its own beside a status change.
    filesets[0].title = QStringLiteral("renamed");
    filesets[1].installationStatus->status = FilesetStatus::notInstalled;
    model.setFilesets(filesets);
    // Rows 0 and 1 are neighbours, but their role lists differ. Joining them would either hide the
    // new title or refresh the second card's icon for nothing.
    QCOMPARE(changes.count(), 2);
    QCOMPARE(changes.at(0).at(1).toModelIndex().row(), 0);
    // In Qt an empty role list means that every role may have changed.
    QCOMPARE(changes.at(0).at(2).value<QList<int>>(), QList<int>{});
    QCOMPARE(changes.at(1).at(0).toModelIndex().row(), 1);
    // A list that is not empty shows that row 1 is still reported as a change of certain roles
    // only.
    QVERIFY(!changes.at(1).at(2).value<QList<int>>().isEmpty());
    QCOMPARE(model.data(model.index(0), FilesetListModel::TitleRole).toString(), QStringLiteral("renamed"));
}

void TestFilesetListModel::neighbouringChangesMakeOneRange()
{
    FilesetListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QList<FilesetModel> filesets;
    for (int id = 1; id <= 6; ++id) {
        // Ids run from 1 to 6 and rows from 0 to 5, so row 1 holds id 2.
        filesets.append(fileset(id, QStringLiteral("f%1").arg(id)));
    }
    model.setFilesets(filesets);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

    // Rows 1, 2, 3 and 5 change: two ranges.
    for (int row : {1, 2, 3, 5}) {
        filesets[row].installationStatus->status = FilesetStatus::installed;
    }
    model.setFilesets(filesets);
    // Rows 1 to 3 touch and become one signal. Row 4 is unchanged and must not be covered, so row
    // 5 gets a signal of its own.
    QCOMPARE(changes.count(), 2);
    QCOMPARE(changes.at(0).at(0).toModelIndex().row(), 1);
    QCOMPARE(changes.at(0).at(1).toModelIndex().row(), 3);
    QCOMPARE(changes.at(1).at(0).toModelIndex().row(), 5);
    QCOMPARE(changes.at(1).at(1).toModelIndex().row(), 5);
    // Reading all six rows back shows that the joined signals did not come at the price of a
    // missed or extra status.
    for (int row = 0; row < 6; ++row) {
        QCOMPARE(model.data(model.index(row), FilesetListModel::ActionKindRole).toString(),
                 row == 0 || row == 4 ? QStringLiteral("install") : QStringLiteral("uninstall"));
    }
}

void TestFilesetListModel::insertsRemovesAndMoves()
{
    FilesetListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Made before the first fill, so that the step from 0 to 4 rows is counted too.
    QSignalSpy counts(&model, &FilesetListModel::countChanged);
    model.setFilesets({fileset(1, QStringLiteral("a")), fileset(2, QStringLiteral("b")), fileset(3, QStringLiteral("c")),
                       fileset(4, QStringLiteral("d"))});
    QCOMPARE(rowIds(model), (QList<qint64>{1, 2, 3, 4}));
    // One call that needs every kind of step: ids 1 and 3 go, 5 is new, and 4 moves ahead of 2.
    // The tester checks that the signals for these steps agree with the row count at each point.
    model.setFilesets({fileset(4, QStringLiteral("d")), fileset(5, QStringLiteral("e")), fileset(2, QStringLiteral("b"))});
    QCOMPARE(rowIds(model), (QList<qint64>{4, 5, 2}));
    model.setFilesets({});
    QCOMPARE(model.rowCount(), 0);
    // One signal for each call, however many row steps it took: 0 to 4, 4 to 3 and 3 to 0.
    QCOMPARE(counts.count(), 3);
}

void TestFilesetListModel::actionStatusLastsUntilNextFilesets()
{
    FilesetListModel model;
    model.setConnected(true);
    const QList<FilesetModel> filesets{fileset(7, QStringLiteral("a"))};
    model.setFilesets(filesets);
    // The temporary status is addressed by revision id 7, not by row, and it hides the fileset's
    // own status until the next setFilesets.
    model.setActionStatus(7, FilesetStatus::installationRequestSent);
    QCOMPARE(model.data(model.index(0), FilesetListModel::ActionKindRole).toString(), QStringLiteral("requesting"));
    QCOMPARE(model.data(model.index(0), FilesetListModel::ActionLabelRole).toString(), QStringLiteral("Requesting..."));
    // Made after setActionStatus, so the change that call causes is not counted.
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    // The filesets are the same as before, yet one change is due: dropping the temporary status
    // turns "requesting" back into "install".
    model.setFilesets(filesets);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(model.data(model.index(0), FilesetListModel::ActionKindRole).toString(), QStringLiteral("install"));
}

void TestFilesetListModel::roles()
{
    FilesetListModel model;
    FilesetModel update = fileset(1, QStringLiteral("Patch"), FilesetStatus::notInstalled, std::nullopt, FilesetType::update);
    FilesetModel licences = fileset(2, QStringLiteral("Paint"), FilesetStatus::appStoreNotEnoughLicenses);
    FilesetModel dependent = fileset(3, QStringLiteral("Lib"), FilesetStatus::installed);
    dependent.uninstallability = FilesetInstallability::dependentIsInstalled;
    dependent.rebootMode = FilesetRebootMode::hard;
    model.setFilesets({update, licences, dependent});
    // Makes a fresh index on every call, so it can still be used after the later setFilesets has
    // removed rows.
    auto value = [&](int row, int role) { return model.data(model.index(row), role); };
    QCOMPARE(value(0, FilesetListModel::UpdateHintRole).toBool(), true);
    QCOMPARE(value(0, FilesetListModel::EmphasisedRole).toBool(), true);
    // A status that is an error gives the hint "error", while an installed fileset that cannot be
    // removed because of a dependent gives only "information".
    QCOMPARE(value(1, FilesetListModel::ProblemHintRole).toString(), QStringLiteral("error"));
    QCOMPARE(value(1, FilesetListModel::ProblemTextRole).toString(), QStringLiteral("Not enough licenses."));
    QCOMPARE(value(2, FilesetListModel::ProblemHintRole).toString(), QStringLiteral("information"));
    QCOMPARE(value(2, FilesetListModel::ProblemTextRole).toString(), QStringLiteral("Dependent fileset is still installed"));
    QCOMPARE(value(2, FilesetListModel::RebootModeRole).toString(), QStringLiteral("hard"));
    // A fileset without a description gives a null QVariant, which QML can tell apart from a text.
    QVERIFY(value(2, FilesetListModel::DescriptionRole).isNull());

    // Once the update is installed, both the hint and the emphasis go, although its type is still
    // update.
    update.installationStatus->status = FilesetStatus::installed;
    model.setFilesets({update});
    QCOMPARE(value(0, FilesetListModel::UpdateHintRole).toBool(), false);
    QCOMPARE(value(0, FilesetListModel::EmphasisedRole).toBool(), false);
}

// The expected texts are single lines: whatever separates words on a page, be it a paragraph, list
// item, cell or break, becomes one space, and the ends are trimmed.
void TestFilesetListModel::plainDescription_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");
    QTest::newRow("markup") << "<p><b>Quill</b> writes.</p>" << "Quill writes.";
    QTest::newRow("plain") << "Just text" << "Just text";
    QTest::newRow("markup without text") << "<p><br/></p>" << "";
    QTest::newRow("entities") << "a &amp; b" << "a & b";
    QTest::newRow("paragraphs and list items") << "<p>One</p><p>Two</p><ul><li>a</li><li>b</li></ul>" << "One Two a b";
    // The break, the run of two newlines and two blanks, and the non-breaking space each shrink to
    // one plain space, giving "a b c d".
    QTest::newRow("line breaks and blanks") << "a<br>b\n\n  c&nbsp;d" << "a b c d";
    QTest::newRow("table cells") << "<table><tr><td>a</td><td>b</td></tr></table>" << "a b";
    // Covers the three ways to write a reference: by name, by decimal number (8211 is U+2013) and
    // by hexadecimal number.
    QTest::newRow("named and numeric references") << "&eacute;t&eacute; &#8211; &#x2019;s &copy;"
                                                  << "\u00e9t\u00e9 \u2013 \u2019s \u00a9";
    // What stands inside style and script elements is not text for the reader and must vanish with
    // its tags.
    QTest::newRow("scripts and styles") << "<style>p { color: red }</style><script>go()</script>text" << "text";
}

void TestFilesetListModel::plainDescription()
{
    QFETCH(QString, html);
    QFETCH(QString, text);
    QCOMPARE(convertHtmlToPlainString(html), text);
}

namespace {

// Gives an empty array when Qt has no writer for the format or the writing fails; callers that
// depend on the bytes have to check for that.
QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    return writer.write(image) ? bytes : QByteArray();
}

// The fill is needed because a new QImage has undefined pixels.
QImage picture(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(QColor(20, 120, 200));
    return image;
}

// The smallest GIF (Qt writes none): one transparent pixel.
QByteArray onePixelGif()
{
    return QByteArray::fromBase64("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7");
}

// The same pixel on a larger logical screen: Qt's reader gives a picture of
// the screen's size.
QByteArray gifOfSize(quint16 width, quint16 height)
{
    // Bytes 6 to 9 of a GIF hold the screen's width and height, low byte first: 400 is 0x0190 and
    // is stored as 0x90, 0x01. The frame itself keeps its one pixel, so the data stays tiny
    // whatever size is announced.
    QByteArray bytes = onePixelGif();
    bytes[6] = char(width & 0xff);
    bytes[7] = char(width >> 8);
    bytes[8] = char(height & 0xff);
    bytes[9] = char(height >> 8);
    return bytes;
}

// The checksum PNG uses for its chunks, worked out bit by bit without a table. The register starts
// as all ones and is inverted at the end; leaving out either step gives a checksum that PNG
// readers refuse.
quint32 crc32(QByteArrayView bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        // Without the cast, a byte above 0x7f would be sign-extended where char is signed and
        // would disturb the upper 24 bits.
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit) {
            // The subtraction gives all ones when the lowest bit is set and zero when it is not,
            // so the polynomial is applied only in the first case, without a branch.
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// A real one-pixel PNG whose header announces another size, with a correct
// checksum, so that readers believe it.
QByteArray pngAnnouncing(quint32 width, quint32 height)
{
    QByteArray png = encoded(picture(1, 1), "png");
    // Signature (8), IHDR length (4) and type (4), then width and height.
    qToBigEndian(width, png.data() + 16);
    // PNG stores numbers with the high byte first. The height follows the four bytes of the width,
    // hence 16 + 4 = 20.
    qToBigEndian(height, png.data() + 20);
    // The checksum covers the chunk's type and its 13 data bytes, 17 bytes from offset 12 to 28,
    // and is stored right after them at 29. It has to be computed last, once both numbers are in
    // place.
    qToBigEndian(crc32(QByteArrayView(png).sliced(12, 4 + 13)), png.data() + 29);
    return png;
}

QByteArray svgLinking(const QString &path)
{
    // Names the file in both the older xlink:href and the plain href, so a reader that knows
    // either form would follow it. The path is inserted unescaped and so must not contain quotes
    // or ampersands.
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                          "width=\"54\" height=\"54\"><image x=\"0\" y=\"0\" width=\"54\" height=\"54\" "
                          "xlink:href=\"%1\" href=\"%1\"/></svg>")
        .arg(path)
        .toUtf8();
}

// The icon source the cards get for a received icon text, by the converter
// and the grid's model as the home screen uses them.
QString cardIconSource(const QByteArray &iconText)
{
    // Starts from JSON rather than from a finished model, so the converter's handling of the icon
    // text is part of what is tested.
    const KioskFileset record = KioskFileset::fromJson(QJsonObject{
        {QStringLiteral("filesetRevisionId"), 7},
        {QStringLiteral("kioskInfo"),
         QJsonObject{{QStringLiteral("title"), QStringLiteral("Quill")}, {QStringLiteral("iconData"), QString::fromUtf8(iconText)}}}});
    IconDataCache icons;
    FilesetListModel model;
    model.setFilesets({convert_types::kioskFilesetAndStatusToFilesetModel(
        record, std::make_shared<FilesetInstallationStatusModel>(), {}, {}, icons)});
    return model.data(model.index(0), FilesetListModel::IconSourceRole).toString();
}

qsizetype countOf(const LogCapture &log, const QString &message)
{
    // Only a message that matches in full is counted, at whatever level it was logged. Both
    // iterators must come from the same list, so records() has to return a reference.
    return std::count_if(log.records().begin(), log.records().end(),
                         [&](const LogRecord &record) { return record.message == message; });
}


} // namespace

void TestFilesetListModel::iconSourceRole_data()
{
    QTest::addColumn<QByteArray>("iconText");
    QTest::addColumn<QString>("source");
    const QByteArray png = encoded(picture(4, 4), "png").toBase64();
    QTest::newRow("Base64 bytes") << png << QStringLiteral("image://received-icon/") + QString::fromLatin1(png);
    // This path consists only of Base64 characters and its length of 12 is a multiple of four, so
    // it passes for Base64. It must end up behind the provider's prefix, where it is data and not
    // a share to be opened.
    QTest::newRow("Base64 of a network path") << QByteArray("//host/share") << "image://received-icon///host/share";
    QTest::newRow("web address") << QByteArray("https://cdn.test/a.png") << "https://cdn.test/a.png";
    // An http address with three slashes has an empty host, so it is no web address and the source
    // stays empty.
    QTest::newRow("web address without a host") << QByteArray("http:///etc/passwd") << "";
}

// No received text reaches QML as an address Qt would read by itself: bytes
// go to the received-icon provider, addresses only to the web.
void TestFilesetListModel::iconSourceRole()
{
    QFETCH(QByteArray, iconText);
    QFETCH(QString, source);
    QCOMPARE(cardIconSource(iconText), source);
}

void TestFilesetListModel::rasterIconsAreDecoded_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size");
    // Different width and height would reveal swapped sides. Both are below the 108 x 108 asked
    // for in the test, so the expected size also shows that small icons are not enlarged.
    QTest::newRow("PNG") << encoded(picture(16, 12), "png") << QByteArray("png") << QSize(16, 12);
    QTest::newRow("JPEG") << encoded(picture(16, 12), "jpeg") << QByteArray("jpeg") << QSize(16, 12);
    QTest::newRow("GIF") << onePixelGif() << QByteArray("gif") << QSize(1, 1);
    QTest::newRow("BMP") << encoded(picture(16, 12), "bmp") << QByteArray("bmp") << QSize(16, 12);
    QTest::newRow("ICO") << encoded(picture(16, 16), "ico") << QByteArray("ico") << QSize(16, 16);
}

void TestFilesetListModel::rasterIconsAreDecoded()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);
    // Catches a missing image writer here, before it could be mistaken for a decoding fault.
    QVERIFY(!bytes.isEmpty());
    // The format is found from the bytes alone; nothing tells the function what was encoded.
    QCOMPARE(rasterImageFormat(bytes), format);
    const ReceivedIcon icon = ReceivedIcon::decode(bytes, QSize(108, 108));
    QCOMPARE(icon.problem, QString());
    QCOMPARE(icon.image.size(), size);
}

// Formats whose reader cannot scale while decoding (GIF, ICO) are scaled
// after it, to the size of what was decoded.
void TestFilesetListModel::largeIconIsScaledToTheShownSize_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<QSize>("size");
    const QByteArray png = encoded(picture(400, 200), "png");
    // The shown size is a box to fit into, with the proportions kept: 108 / 400 is 0.27, and 200 x
    // 0.27 is 54.
    QTest::newRow("PNG") << png << QSize(108, 108) << QSize(108, 54);
    // A default QSize is invalid and means no scaling.
    QTest::newRow("PNG without a shown size") << png << QSize() << QSize(400, 200);
    QTest::newRow("BMP") << encoded(picture(400, 200), "bmp") << QSize(108, 108) << QSize(108, 54);
    QTest::newRow("ICO") << encoded(picture(256, 256), "ico") << QSize(108, 108) << QSize(108, 108);
    // In proportion the width would be 64 / 400 = 0.16 pixels and round to nothing; a side must
    // stay at least 1, or the image would be empty.
    QTest::newRow("GIF of 1 x 400") << gifOfSize(1, 400) << QSize(64, 64) << QSize(1, 64);
    // Qt's reader returns this one unscaled.
    QTest::newRow("GIF of 1 x 61185") << gifOfSize(1, 61185) << QSize(64, 64) << QSize(1, 64);
    // 64 / 300 of 150 is 32. The wide shape complements the tall ones above: here it is the width
    // that meets the box.
    QTest::newRow("GIF of 300 x 150") << gifOfSize(300, 150) << QSize(64, 64) << QSize(64, 32);
}

void TestFilesetListModel::largeIconIsScaledToTheShownSize()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, shown);
    QFETCH(QSize, size);
    const ReceivedIcon icon = ReceivedIcon::decode(bytes, shown);
    QCOMPARE(icon.problem, QString());
    QCOMPARE(icon.image.size(), size);
}

// Each row names the exact reason, because it ends up in the log. There are three kinds: data of
// no accepted format, a picture announced as too large, and a picture that is recognised but
// broken.
void TestFilesetListModel::iconsThatAreNotShown_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("problem");
    const QString notRaster = QStringLiteral("its data is not a PNG, JPEG, GIF, BMP or ICO picture");
    const QString broken = QStringLiteral("its picture cannot be decoded");
    QTest::newRow("SVG") << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"/>")
                         << notRaster;
    QTest::newRow("SVG after an XML declaration")
        << QByteArray("<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"/>")
        << notRaster;
    QTest::newRow("PNG header announcing 60000 x 60000")
        << pngAnnouncing(60000, 60000) << QStringLiteral("its picture of 60000 x 60000 pixels is larger than 262144 pixels");
    // One column over the limit: 513 x 512 is 262656, while 262144 is 512 x 512. The data holds a
    // single real pixel, so the refusal can rest only on the size in the header.
    QTest::newRow("PNG header announcing 513 x 512")
        << pngAnnouncing(513, 512) << QStringLiteral("its picture of 513 x 512 pixels is larger than 262144 pixels");
    // 40 bytes reach past the signature and the header, which end at byte 33. The size can
    // therefore be read, and the failure comes from the missing pixels.
    QTest::newRow("PNG cut short") << encoded(picture(16, 16), "png").left(40) << broken;
    // The signature is enough to recognise a PNG, so the problem is a broken picture and not a
    // wrong format.
    QTest::newRow("PNG signature alone") << encoded(picture(16, 16), "png").left(8) << broken;
    QTest::newRow("garbage") << QByteArray("not a picture at all") << notRaster;
    QTest::newRow("empty") << QByteArray() << notRaster;
}

void TestFilesetListModel::iconsThatAreNotShown()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);
    const ReceivedIcon icon = ReceivedIcon::decode(bytes, QSize(108, 108));
    // A refused icon has both a null image and a problem; the successful cases above have an empty
    // problem.
    QVERIFY(icon.image.isNull());
    QCOMPARE(icon.problem, problem);
}

// An SVG icon linking a local file, sent as a card's Base64 icon and shown
// the way the cards show it, must not make anything open the file (on
// Windows the same link to a share is a network login).
void TestFilesetListModel::svgIconDoesNotOpenTheFileItLinks()
{
    // Must exist before anything touches the file, as it reports only what happens while it
    // watches.
    FileOpenWatch watch;
    if (!watch.isWatching()) {
        QSKIP("inotify is not available here");
    }
    const QByteArray svg = svgLinking(watch.imagePath());
    {
        // The test opens the file itself once, to show that the watch would notice; without this,
        // the empty list expected at the end would prove nothing.
        QFile file(watch.imagePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        file.readAll();
    }
    QVERIFY(!watch.takeOpened().isEmpty()); // the watch sees an open and a read

    // The result of the watch is not taken here, so the check at the end covers this direct
    // decoding as well as the QML image.
    QVERIFY(ReceivedIcon::decode(svg, QSize(108, 108)).image.isNull());

    QQmlEngine engine;
    // The engine takes ownership of the provider. It must be registered before an image asks for a
    // source under its name.
    engine.addImageProvider(receivedIconProviderId, new ReceivedIconProvider);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nImage { asynchronous: true; sourceSize: Qt.size(108, 108) }", QUrl());
    // Declared after the engine, so the image is destroyed before the engine it belongs to.
    std::unique_ptr<QObject> image(component.create());
    QVERIFY2(image, qPrintable(component.errorString()));
    const QString source = cardIconSource(svg.toBase64());
    QVERIFY(!source.isEmpty());
    image->setProperty("source", QUrl(source));
    // Mirrors the order of Image.status in Qt Quick, which property() delivers as a bare number;
    // the order must not be changed.
    enum Status { Null, Ready, Loading, Error };
    // The image loads asynchronously, so the event loop has to run until the status leaves
    // Loading.
    QTRY_VERIFY(image->property("status").toInt() != Loading);
    QCOMPARE(watch.takeOpened(), QStringList()); // the linked file was not opened
    // Error, and not Null, shows that the source was really requested and refused. With an empty
    // source the check for opened files would pass without testing anything.
    QCOMPARE(image->property("status").toInt(), int(Error));
}

void TestFilesetListModel::providerLogsEachIconOnce()
{
    LogCapture log;
    ReceivedIconProvider provider;
    // Starts at an impossible size, so the 0 x 0 expected below can only have been written by the
    // provider.
    QSize size(-1, -1);
    const QString garbage = QString::fromLatin1(QByteArray("not a picture").toBase64());
    QVERIFY(provider.requestImage(garbage, &size, QSize(54, 54)).isNull());
    QCOMPARE(size, QSize(0, 0));
    // The same text at another shown size is still the same icon and must not be logged again.
    QVERIFY(provider.requestImage(garbage, &size, QSize(108, 108)).isNull());
    QVERIFY(provider.requestImage(QStringLiteral("%%%"), &size, QSize()).isNull());
    const QString other = QString::fromLatin1(QByteArray("another non-picture").toBase64());
    QVERIFY(provider.requestImage(other, &size, QSize()).isNull());
    // Two different icons with the same problem give two records: repeats are recognised by the
    // icon, not by the message.
    QCOMPARE(countOf(log, QStringLiteral("Icon not shown: its data is not a PNG, JPEG, GIF, BMP or ICO picture")), 2);
    QCOMPARE(countOf(log, QStringLiteral("Icon not shown: its data is not Base64")), 1);
    QVERIFY(log.contains(LogLevel::Warning, QStringLiteral("Icon not shown: its data is not Base64")));

    const QString png = QString::fromLatin1(encoded(picture(64, 64), "png").toBase64());
    const QImage shown = provider.requestImage(png, &size, QSize(32, 32));
    QCOMPARE(shown.size(), QSize(32, 32));
    // The reported size is that of the returned picture after scaling, not the 64 x 64 that was
    // sent.
    QCOMPARE(size, QSize(32, 32));
    // Two records for pictures and one for bad Base64 make three; the icon that was shown adds
    // none.
    QCOMPARE(log.records().size(), 3);
}

// A category's icon text reaches QML only as a web address or through the
// received-icon provider; anything else shows the fallback icon and is
// logged once however often the row is drawn.
void TestFilesetListModel::categoryIconSources()
{
    LogCapture log;
    SearchAndFilter filters;
    CategoryListModel model(filters);
    // One text of each kind: a web address, Base64 data, a file address, a share path and the path
    // of a built-in icon.
    const QList<QString> texts{QStringLiteral("https://cdn.test/c.png"), QStringLiteral("iVBORw0KGgo="),
                               QStringLiteral("file:///etc/passwd"), QStringLiteral("\\\\host\\share\\c.png"),
                               QStringLiteral("assets/icons/folder.svg")};
    FilesetCategories categories;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        FilesetCategoryModel category;
        category.id = 10 + i;
        category.name = QStringLiteral("Category %1").arg(i);
        category.iconData = texts.at(i);
        categories.rootCategories.put(category);
    }
    model.setCategories(categories);
    // Keyed by icon text, so the checks below do not depend on the order of the rows or on rows
    // the model may add.
    QHash<QString, QString> sources;
    // The second pass stands for drawing the rows again; it must not add to the log.
    for (int pass = 0; pass < 2; ++pass) {
        for (int row = 0; row < model.rowCount(); ++row) {
            sources.insert(model.data(model.index(row), CategoryListModel::IconDataRole).toString(),
                           model.data(model.index(row), CategoryListModel::IconSourceRole).toString());
        }
    }
    QCOMPARE(sources.value(texts.at(0)), texts.at(0));
    QCOMPARE(sources.value(texts.at(1)), QStringLiteral("image://received-icon/iVBORw0KGgo="));
    QCOMPARE(sources.value(texts.at(2)), QString());
    QCOMPARE(sources.value(texts.at(3)), QString());
    QCOMPARE(sources.value(texts.at(4)), QString()); // drawn from the built-in icons
    QCOMPARE(sources.value(QStringLiteral("assets/icons/grid.svg")), QString());
    // Only the file address and the share path are logged. The built-in path also has an empty
    // source, but it is a valid icon and no problem.
    QCOMPARE(countOf(log, QStringLiteral("Icon not shown: its address is not an http or https URL, nor Base64 data")), 2);
}

// Most rows hide a path or address in markup and must come out as the bare text. The long rows
// test limits: a million characters of words give 200 times "word ", which is 1000 characters,
// less the trimmed blank. The mark for unread text would fall far behind that cut, so it appears
// only in the last row, where no text is found before reading stops.
void TestFilesetListModel::hostileDescription_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("text");
    QTest::newRow("file background") << "<body background=\"/etc/passwd\"><p>Tool text</p></body>" << "Tool text";
    QTest::newRow("table background") << "<table background=\"/etc/hosts\"><tr><td>Tool text</td></tr></table>"
                                      << "Tool text";
    QTest::newRow("share background, slashes")
        << "<body background=\"//host/share/x.png\">Tool text</body>" << "Tool text";
    QTest::newRow("share background, backslashes")
        << "<table background=\"\\\\host\\share\\x.png\"><tr><td>Tool text</td></tr></table>" << "Tool text";
    QTest::newRow("url() in a style attribute") << "<p style=\"background-image: url(//host/share/x.png)\">Tool text</p>"
                                                << "Tool text";
    QTest::newRow("url() in a style element")
        << "<style>p { background: url(\\\\host\\share\\x.png) }</style><p>Tool text</p>" << "Tool text";
    QTest::newRow("style sheet link")
        << "<link rel=\"stylesheet\" href=\"//host/share/x.css\"><p>Tool text</p>" << "Tool text";
    QTest::newRow("@import") << "<style>@import url(\"file:///etc/passwd\");</style><p>Tool text</p>" << "Tool text";
    QTest::newRow("endless file background") << "<body background=\"/dev/zero\">Tool text</body>" << "Tool text";
    // A reader that called itself for each table would go 8,000 levels deep. At 120,000 characters
    // the input stays below the reading limit, so the text at its very end must still be found.
    QTest::newRow("8,000 nested tables (120 KB)")
        << QStringLiteral("<table><tr><td>").repeated(8000) + QStringLiteral("Tool text") << "Tool text";
    // The card keeps the first 1000 characters: far more than its two lines.
    QTest::newRow("1 MB of text") << QStringLiteral("word ").repeated(200000)
                                  << QStringLiteral("word ").repeated(200).trimmed();
    // Only the first 256 KiB are read; what is read of a longer text ends with "...".
    QTest::newRow("text after 1 MB of markup")
        << QStringLiteral("<x/>").repeated(250000) + QStringLiteral("late text") << "...";
}

// What the card shows of a description written to harm: the text, and only
// as much as it needs.
void TestFilesetListModel::hostileDescription()
{
    // The text is read through the model's role and not from the converter, so the card's own
    // limit on length is included.
    QFETCH(QString, description);
    QFETCH(QString, text);
    FilesetListModel model;
    FilesetModel card = fileset(1, QStringLiteral("Tool"));
    card.description = description;
    model.setFilesets({card});
    QCOMPARE(model.data(model.index(0), FilesetListModel::DescriptionRole).toString(), text);
}

void TestFilesetListModel::descriptionNamingFilesOpensNone_data()
{
    QTest::addColumn<QString>("description");
    // Adds its rows to the table being built, so the column has to be declared first.
    addDescriptionsNamingFiles();
}

// The card's text is read from a description that names a real file in every
// way HTML can ask for one; nothing in the watched folder may be opened.
void TestFilesetListModel::descriptionNamingFilesOpensNone()
{
    QFETCH(QString, description);
    FileOpenWatch watch;
    if (!watch.isWatching()) {
        QSKIP("inotify is not available here");
    }
    FilesetListModel model;
    FilesetModel card = fileset(1, QStringLiteral("Tool"));
    // The rows are made before any watch exists, so the watched path can only be put into the
    // description here, once for each row.
    card.description = watch.named(description);
    model.setFilesets({card});
    // Reading the role comes before asking the watch, so a file opened either while the list is
    // set or while the text is fetched would be seen.
    QCOMPARE(model.data(model.index(0), FilesetListModel::DescriptionRole).toString(), QStringLiteral("Tool text"));
    QCOMPARE(watch.takeOpened(), QStringList());
}

// Unlike the guiless main, this starts an application with GUI support, which the QML image needs.
QTEST_MAIN(TestFilesetListModel)
#include "tst_fileset_list_model.moc"

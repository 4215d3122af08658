/*
 * Tests the colours and the logo that carry a customer's branding. The colour tests check text
 * contrast, button overlays and the blending of CustomColors; the logo tests follow the path from
 * settings through chooseLogoSource(), which picks the origin, and logoBytes(), which fetches the
 * data, to renderLogo(), which decodes and scales it. Images are built in memory, so the expected
 * sizes follow from their known proportions.
 */
#include "themes/custom_colors.h"
#include "themes/kiosk_theme.h"
#include "widgets/logo_source.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray pngBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

int percent(const QColor &color)
{
    // Rounded because QColor stores alpha in 16 bits, so a value such as 0.16 does not come back
    // exactly.
    return qRound(color.alphaF() * 100);
}

const QByteArray svgBytes = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"50\"><rect width=\"200\" height=\"50\" fill=\"#0465DA\"/></svg>";

} // namespace

class TestThemeAndLogo : public QObject {
    Q_OBJECT

private slots:
    void contrastColour_data()
    {
        QTest::addColumn<quint32>("primary");
        QTest::addColumn<QColor>("contrast");
        QTest::newRow("default blue") << 0xFF0465DAu << QColor(Qt::white);
        QTest::newRow("black") << 0xFF000000u << QColor(Qt::white);
        QTest::newRow("yellow") << 0xFFFFEB3Bu << QColor(Qt::black);
        QTest::newRow("white") << 0xFFFFFFFFu << QColor(Qt::black);
        // Light brand colours that white text on them would leave unreadable.
        QTest::newRow("carrot orange") << 0xFFE67E22u << QColor(Qt::black);
        QTest::newRow("dodger blue") << 0xFF1E90FFu << QColor(Qt::black);
        QTest::newRow("middle grey") << 0xFF808080u << QColor(Qt::black);
        // Black is expected here: against 0x767676 it reaches about 4.6:1 and white about 4.5:1.
        QTest::newRow("grey where white just wins") << 0xFF767676u << QColor(Qt::black);
        // Three steps darker the order flips, with white at about 4.7:1 and black at about 4.4:1.
        // These two rows fix the switching point.
        QTest::newRow("darker grey") << 0xFF737373u << QColor(Qt::white);
    }

    void contrastColour()
    {
        QFETCH(quint32, primary);
        QFETCH(QColor, contrast);
        KioskTheme theme;
        theme.setPrimary(QColor::fromRgba(primary));
        QCOMPARE(theme.onPrimary(), contrast);
    }

    // Whatever the brand colour, the chosen text reaches the WCAG AA ratio
    // of 4.5:1 against it.
    void contrastReachesAA()
    {
        // Steps of 17 hit both 0 and 255, giving 16 values per channel and 4096 colours. The limit
        // can be met throughout because the ratios against black and white multiply to 21, so the
        // larger is at least the root of 21, about 4.58.
        for (int red = 0; red < 256; red += 17) {
            for (int green = 0; green < 256; green += 17) {
                for (int blue = 0; blue < 256; blue += 17) {
                    const QColor background(red, green, blue);
                    const double ratio = KioskTheme::contrastRatio(background, KioskTheme::contrastingText(background));
                    QVERIFY2(ratio >= 4.5, qPrintable(background.name() + QStringLiteral(" ") + QString::number(ratio)));
                }
            }
        }
        // The largest possible ratio is 1.05 / 0.05 = 21, compared in tenths to absorb rounding.
        QCOMPARE(qRound(KioskTheme::contrastRatio(Qt::black, Qt::white) * 10), 210);
        QCOMPARE(KioskTheme::contrastRatio(QColor(0x0465DA), QColor(0x0465DA)), 1.0);
    }

    void buttonOverlays()
    {
        KioskTheme theme;
        // The first flag outranks the others. Without it, the third alone gives 12 percent, the
        // second alone 8, and both together 16 rather than their sum.
        QCOMPARE(percent(theme.buttonOverlay(true, true, true)), 20);
        QCOMPARE(percent(theme.buttonOverlay(false, true, true)), 16);
        QCOMPARE(percent(theme.buttonOverlay(false, false, true)), 12);
        QCOMPARE(percent(theme.buttonOverlay(false, true, false)), 8);
        QCOMPARE(theme.buttonOverlay(false, false, false).alphaF(), 0.0f);
    }

    void customColoursInterpolate()
    {
        const CustomColors colors;
        QCOMPARE(colors.warningAccent, QColor::fromRgba(0xFFEFAF41));
        QCOMPARE(colors.placeholderHighlight, QColor::fromRgba(0xFFECECEC));
        CustomColors other;
        other.danger = QColor::fromRgba(0xFF000000);
        other.success = QColor::fromRgba(0x00FFFFFF);
        const CustomColors half = colors.lerp(&other, 0.5);
        // The other end is black, so each colour channel is half the default's, while alpha stays
        // full because both ends are opaque.
        QCOMPARE(half.danger, QColor(0x6D, 0x04, 0x16, 0xFF));
        // Alpha is blended like the colours: halfway between 255 and 0 is 127.5, rounded up to
        // 128.
        QCOMPARE(half.success.alpha(), 128);
        QCOMPARE(half.neutralText, colors.neutralText);
        // Without a second set there is nothing to blend with, and the colours stay as they are.
        QCOMPARE(colors.lerp(nullptr, 0.5), colors);
        QCOMPARE(colors.lerp(&other, 1.0), other);
    }

    void logoChoice_data()
    {
        QTest::addColumn<QString>("logoImage");
        QTest::addColumn<QString>("filename");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("svgFirst");
        QTest::newRow("built in") << "" << "" << int(LogoSource::Kind::builtIn) << true;
        // The "path:" prefix leads to the placeholder, even though a file name is set too.
        QTest::newRow("path reference") << "path:brand.png" << "x.png" << int(LogoSource::Kind::placeholder) << false;
        // Embedded data comes before the file, and the file's .svg ending then has no say in the
        // decoding order.
        QTest::newRow("base64 wins over file") << "aGVsbG8=" << "x.svg" << int(LogoSource::Kind::bytes) << false;
        QTest::newRow("svg file, any case") << "" << "Brand.SVG" << int(LogoSource::Kind::file) << true;
        QTest::newRow("raster file") << "" << "brand.png" << int(LogoSource::Kind::file) << false;
    }

    void logoChoice()
    {
        QFETCH(QString, logoImage);
        QFETCH(QString, filename);
        QFETCH(int, kind);
        QFETCH(bool, svgFirst);
        UiSettingsModel settings;
        settings.logoImage = logoImage;
        settings.kioskAppLogoFilename = filename;
        // The stored file has a fixed name without an ending, so only the configured file name can
        // tell whether it is an SVG.
        const LogoSource source = chooseLogoSource(settings, QStringLiteral("/custom/logo_image"));
        QCOMPARE(int(source.kind), kind);
        QCOMPARE(source.svgFirst, svgFirst);
        if (source.kind == LogoSource::Kind::file) {
            QCOMPARE(source.filePath, QStringLiteral("/custom/logo_image"));
        }
    }

    void rasterBytesScaleToHeight()
    {
        UiSettingsModel settings;
        settings.logoImage = QString::fromLatin1(pngBytes(200, 100).toBase64());
        const LogoSource source = chooseLogoSource(settings, {});
        const QImage image = renderLogo(logoBytes(source), source.svgFirst, 42);
        // The height is given and the width follows: 200 x 100 at height 42 becomes 84 x 42.
        QCOMPARE(image.size(), QSize(84, 42));
        QCOMPARE(image.pixelColor(40, 20), QColor(Qt::red));
    }

    void undecodableRasterIsDrawnAsSvg()
    {
        UiSettingsModel settings;
        settings.logoImage = QString::fromLatin1(svgBytes.toBase64());
        const LogoSource source = chooseLogoSource(settings, {});
        // Embedded bytes have svgFirst false, so the raster decoder has its turn and fails before
        // the SVG is drawn. At 200 x 50, height 42 gives width 168.
        const QImage image = renderLogo(logoBytes(source), source.svgFirst, 42);
        QCOMPARE(image.size(), QSize(168, 42));
        QCOMPARE(image.pixelColor(80, 20), QColor(0x04, 0x65, 0xDA));
    }

    void svgFileIsDrawnAsSvg()
    {
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("logo_image")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(svgBytes);
        // Closing flushes the data, which logoBytes() would otherwise not find in the file.
        file.close();
        UiSettingsModel settings;
        settings.kioskAppLogoFilename = QStringLiteral("Brand.SVG");
        const LogoSource source = chooseLogoSource(settings, file.fileName());
        QCOMPARE(renderLogo(logoBytes(source), source.svgFirst, 21).size(), QSize(84, 21));
    }

    void nothingDecodableGivesNoImage()
    {
        // A null image, not an exception, is how callers learn that nothing could be drawn.
        QVERIFY(renderLogo(QByteArray("not an image"), false, 42).isNull());
        QVERIFY(renderLogo(QByteArray(), false, 42).isNull());
    }
};

QTEST_MAIN(TestThemeAndLogo)
#include "tst_theme_and_logo.moc"

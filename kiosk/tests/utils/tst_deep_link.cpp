/*
 * Checks which texts are accepted as kiosk links, and with what page and id. parse_data() fills a
 * table and Qt Test runs parse() once for each row, pairing the two by their names; an empty
 * optional means that the text is refused. looksLikeLink() is tested apart, as it is asked about
 * the scheme alone.
 */
#include "navigation/deep_link.h"

#include <QTest>

// Lets the type be used as a test data column. It has to stand outside the class and before the
// first use.
Q_DECLARE_METATYPE(std::optional<DeepLink>)

class TestDeepLink : public QObject {
    Q_OBJECT

private slots:
    void parse_data()
    {
        using Page = DeepLink::Page;
        // QFETCH in parse() finds the columns by these names and types; a mismatch shows up when
        // the test runs, not when it compiles.
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<DeepLink>>("expected");
        const std::optional<DeepLink> none;
        QTest::newRow("fileset") << "zephrin-kiosk://fileset/1101" << std::optional(DeepLink{Page::fileset, 1101});
        QTest::newRow("trailing slash") << "zephrin-kiosk://fileset/1101/" << std::optional(DeepLink{Page::fileset, 1101});
        QTest::newRow("scheme in capitals") << "ZEPHRIN-KIOSK://fileset/7" << std::optional(DeepLink{Page::fileset, 7});
        QTest::newRow("category") << "zephrin-kiosk://category/42" << std::optional(DeepLink{Page::category, 42});
        // This page takes no id, so the field stays 0; the row with "/3" below is refused.
        QTest::newRow("device info") << "zephrin-kiosk://device-info" << std::optional(DeepLink{Page::deviceInfo, 0});
        QTest::newRow("device info, slash") << "zephrin-kiosk://device-info/" << std::optional(DeepLink{Page::deviceInfo, 0});
        QTest::newRow("other scheme") << "https://fileset/1101" << none;
        QTest::newRow("unknown page") << "zephrin-kiosk://settings/1" << none;
        QTest::newRow("no id") << "zephrin-kiosk://fileset" << none;
        QTest::newRow("empty id") << "zephrin-kiosk://fileset/" << none;
        QTest::newRow("id not a number") << "zephrin-kiosk://fileset/abc" << none;
        QTest::newRow("negative id") << "zephrin-kiosk://fileset/-5" << none;
        QTest::newRow("leading zero") << "zephrin-kiosk://fileset/0101" << none;
        // About 1e20, while an unsigned 64-bit number ends near 1.8e19, so the id must be refused
        // rather than wrapped or cut.
        QTest::newRow("id beyond 64 bits") << "zephrin-kiosk://fileset/99999999999999999999" << none;
        QTest::newRow("second segment") << "zephrin-kiosk://fileset/1101/extra" << none;
        QTest::newRow("device info with id") << "zephrin-kiosk://device-info/3" << none;
        // The path alone would be valid here: parts that the link has no use for cause a refusal
        // and are not ignored.
        QTest::newRow("query") << "zephrin-kiosk://fileset/1101?run=calc.exe" << none;
        QTest::newRow("fragment") << "zephrin-kiosk://fileset/1101#x" << none;
        QTest::newRow("user info") << "zephrin-kiosk://me@fileset/1101" << none;
        QTest::newRow("port") << "zephrin-kiosk://fileset:80/1101" << none;
        QTest::newRow("shell characters") << "zephrin-kiosk://fileset/1101;rm%20-rf" << none;
        QTest::newRow("encoded slash") << "zephrin-kiosk://fileset/11%2F01" << none;
        QTest::newRow("path traversal") << "zephrin-kiosk://fileset/../../etc" << none;
        QTest::newRow("too long") << QStringLiteral("zephrin-kiosk://fileset/") + QString(300, QLatin1Char('1')) << none;
        // Decoded, "%311" would be 11 and "%66ileset" would be fileset, both valid, so escapes
        // must not be resolved into an accepted link.
        QTest::newRow("percent-encoded id") << "zephrin-kiosk://fileset/%311" << none;
        QTest::newRow("percent-encoded page") << "zephrin-kiosk://%66ileset/1101" << none;
        // Nothing stands before the "@", or after the ":" in the next row, yet the mark itself is
        // enough for a refusal.
        QTest::newRow("empty user info") << "zephrin-kiosk://@fileset/1101" << none;
        QTest::newRow("empty port") << "zephrin-kiosk://fileset:/1101" << none;
        QTest::newRow("dot after the page") << "zephrin-kiosk://fileset./1101" << none;
        QTest::newRow("no slashes") << "zephrin-kiosk:fileset/1101" << none;
        QTest::newRow("empty") << "" << none;
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<DeepLink>, expected);
        // Two empty optionals are equal, and an empty one never equals a filled one, so one
        // comparison serves both kinds of row.
        QCOMPARE(DeepLink::parse(text), expected);
    }

    void looksLikeLinkOnlyForTheScheme()
    {
        QVERIFY(DeepLink::looksLikeLink(QStringLiteral("zephrin-kiosk://anything")));
        QVERIFY(!DeepLink::looksLikeLink(QStringLiteral("--silent")));
        // This begins with the whole scheme name plus an "s", so comparing the name without what
        // follows it would wrongly accept it.
        QVERIFY(!DeepLink::looksLikeLink(QStringLiteral("zephrin-kiosks://fileset/1")));
    }
};

QTEST_GUILESS_MAIN(TestDeepLink)
#include "tst_deep_link.moc"

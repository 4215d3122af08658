/*
 * Pins down how a system locale name becomes one of the kiosk's languages, and how the translation
 * delegate treats supported and unsupported codes. The table feeds resolveLocale() with its
 * default list of languages, while a later test passes its own list to show that deprecated codes
 * are replaced before the list is searched.
 */
#include "locale_resolution.h"
#include "translate.h"

#include <QTest>

class TestLocaleResolution : public QObject {
    Q_OBJECT

private slots:
    void resolution_data()
    {
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("expected");
        // The country is dropped, and both separators are understood: "de_AT" and "de-CH" each end
        // as "de".
        QTest::newRow("German") << "de_DE" << "de";
        QTest::newRow("Austrian German") << "de_AT" << "de";
        QTest::newRow("Swiss German") << "de-CH" << "de";
        QTest::newRow("French") << "fr_FR" << "fr";
        QTest::newRow("Canadian French") << "fr_CA" << "fr";
        QTest::newRow("Belgian French") << "fr_BE" << "fr";
        QTest::newRow("US English") << "en_US" << "en";
        QTest::newRow("Spanish") << "es_ES" << "en";
        QTest::newRow("Dutch") << "nl_NL" << "en";
        // "iw" stands for "he", which the default languages lack, so the result is English.
        QTest::newRow("deprecated, unsupported") << "iw_IL" << "en";
        // A script survives although the country does not: "de_Latn_DE" gives "de_Latn".
        QTest::newRow("German with script") << "de_Latn_DE" << "de_Latn";
        QTest::newRow("empty") << "" << "en";
    }

    void resolution()
    {
        QFETCH(QString, system);
        QFETCH(QString, expected);
        QCOMPARE(resolveLocale(system).name(), expected);
    }

    void noSystemLocaleIsEnglish() { QCOMPARE(resolveLocale(std::nullopt).name(), QStringLiteral("en")); }

    void deprecatedCodesAreReplaced()
    {
        QCOMPARE(replaceDeprecatedLanguageCode(QStringLiteral("iw")), QStringLiteral("he"));
        QCOMPARE(replaceDeprecatedLanguageCode(QStringLiteral("in")), QStringLiteral("id"));
        // A code that is not deprecated comes back unchanged.
        QCOMPARE(replaceDeprecatedLanguageCode(QStringLiteral("de")), QStringLiteral("de"));
        // A deprecated code whose replacement is supported counts as supported.
        QVERIFY(resolveLocale(QStringLiteral("iw_IL"), {QStringLiteral("he"), QStringLiteral("en")}) ==
                (ResolvedLocale{QStringLiteral("he"), {}}));
    }

    void delegate()
    {
        QVERIFY(TranslateDelegate::isSupported(QStringLiteral("de")));
        QVERIFY(TranslateDelegate::isSupported(QStringLiteral("fr")));
        QVERIFY(!TranslateDelegate::isSupported(QStringLiteral("es")));
        QVERIFY(!TranslateDelegate::shouldReload());
        QCOMPARE(TranslateDelegate::load(QStringLiteral("fr"))->localeName(), QStringLiteral("fr"));
        // Looking up an unsupported language throws instead of falling back to English, so callers
        // have to resolve the locale first.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, lookupTranslate(QStringLiteral("es")));
    }
};

QTEST_GUILESS_MAIN(TestLocaleResolution)
#include "tst_locale_resolution.moc"

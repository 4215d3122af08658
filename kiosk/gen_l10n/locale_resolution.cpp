/*
 * Turns a free-form system locale into one of the kiosk's languages, with English as the answer
 * whenever that fails. resolveLocale splits the text, maps an outdated language code to its
 * current one, checks it against the supported list and keeps a script code if one follows. The
 * language list and the replacement table are built on first use and then reused.
 */
#include "locale_resolution.h"

#include <QHash>
#include <QRegularExpression>

QString ResolvedLocale::name() const
{
    return scriptCode.isEmpty() ? languageCode : languageCode + QLatin1Char('_') + scriptCode;
}

const QStringList &supportedLanguages()
{
    // Adding a language here also calls for its kiosk_xx.qm resource, since Translate throws when
    // that is missing; only "en" needs none.
    static const QStringList languages = {QStringLiteral("de"), QStringLiteral("en"), QStringLiteral("fr")};
    return languages;
}

QString replaceDeprecatedLanguageCode(const QString &languageCode)
{
    // The deprecated language subtags of the IANA language subtag registry
    // with their preferred values.
    static const QHash<QString, QString> replacements = [] {
        const char *pairs[][2] = {
            {"in", "id"},   {"iw", "he"},   {"ji", "yi"},   {"jw", "jv"},   {"mo", "ro"},   {"aam", "aas"},
            {"adp", "dz"},  {"aue", "ktz"}, {"ayx", "nun"}, {"bgm", "bcg"}, {"bjd", "drl"}, {"ccq", "rki"},
            {"cjr", "mom"}, {"cka", "cmr"}, {"cmk", "xch"}, {"coy", "pij"}, {"cqu", "quh"}, {"drh", "khk"},
            {"drw", "prs"}, {"gav", "dev"}, {"gfx", "vaj"}, {"ggn", "gvr"}, {"gti", "nyc"}, {"guv", "duz"},
            {"hrr", "jal"}, {"ibi", "opa"}, {"ilw", "gal"}, {"jeg", "oyb"}, {"kgc", "tdf"}, {"kgh", "kml"},
            {"koj", "kwv"}, {"krm", "bmf"}, {"ktr", "dtp"}, {"kvs", "gdj"}, {"kwq", "yam"}, {"kxe", "tvd"},
            {"kzj", "dtp"}, {"kzt", "dtp"}, {"lii", "raq"}, {"lmm", "rmx"}, {"meg", "cir"}, {"mst", "mry"},
            {"mwj", "vaj"}, {"myt", "mry"}, {"nad", "xny"}, {"ncp", "kdz"}, {"nnx", "ngv"}, {"nts", "pij"},
            {"oun", "vaj"}, {"pcr", "adx"}, {"pmc", "huw"}, {"pmu", "phr"}, {"ppa", "bfy"}, {"ppr", "lcq"},
            {"pry", "prt"}, {"puz", "pub"}, {"sca", "hle"}, {"skk", "oyb"}, {"tdu", "dtp"}, {"thc", "tpo"},
            {"thx", "oyb"}, {"tie", "ras"}, {"tkk", "twm"}, {"tlw", "weo"}, {"tmp", "tyj"}, {"tne", "kak"},
            {"tnf", "prs"}, {"tsf", "taj"}, {"uok", "ema"}, {"xba", "cax"}, {"xia", "acn"}, {"xkh", "waw"},
            {"xsj", "suj"}, {"ybd", "rki"}, {"yma", "lrr"}, {"ymt", "mtm"}, {"yos", "zom"}, {"yuu", "yug"},
        };
        QHash<QString, QString> table;
        for (const auto &pair : pairs) {
            table.insert(QLatin1String(pair[0]), QLatin1String(pair[1]));
        }
        return table;
    }();
    // No replacement is itself a key of the table, so one lookup is enough. Matching is
    // case-sensitive: "iw" gives "he", but "IW" comes back unchanged, which is why resolveLocale
    // lowercases first.
    return replacements.value(languageCode, languageCode);
}

ResolvedLocale resolveLocale(const std::optional<QString> &systemLocale, const QStringList &supported)
{
    const ResolvedLocale english{QStringLiteral("en"), {}};
    if (!systemLocale || systemLocale->isEmpty()) {
        return english;
    }
    static const QRegularExpression separators(QStringLiteral("[_-]"));
    // Empty parts are dropped, so "_" alone yields no parts and ends in English, while "_DE" is
    // read as the language "de".
    const QStringList parts = systemLocale->split(separators, Qt::SkipEmptyParts);
    if (parts.isEmpty()) {
        return english;
    }
    const QString language = replaceDeprecatedLanguageCode(parts.first().toLower());
    if (!supported.contains(language)) {
        return english;
    }
    QString script;
    // Length alone tells a script from a region: in "de-Latn-DE" the second part has four
    // characters and is kept as written, giving "de_Latn", while the "CA" of "fr_CA" is ignored.
    if (parts.size() > 1 && parts.at(1).size() == 4) {
        script = parts.at(1);
    }
    return {language, script};
}

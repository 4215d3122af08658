#include "screens/desktop_fileset_details/fileset_description.h"

#include "utils/html_sanitizer.h"

#include <QLocale>

namespace FilesetDescription {

namespace {

// The index of the first `character` at or after `from`, remembered in
// `cache` while later searches start before it: a scan from left to right
// looks at each character once. text.size() when there is none.
qsizetype nextIndexOf(const QString &text, QChar character, qsizetype from, qsizetype &cache)
{
    if (cache < from) {
        const qsizetype found = text.indexOf(character, from);
        cache = found < 0 ? text.size() : found;
    }
    return cache;
}

QString withoutFontFamilies(const QString &html)
{
    // Each "font-family:" up to the next ';' on the same line goes.
    const QStringView property = u"font-family:";
    QString kept;
    kept.reserve(html.size());
    qsizetype copiedUpTo = 0;
    qsizetype nextSemicolon = -1;
    qsizetype nextNewline = -1;
    for (qsizetype start = html.indexOf(property); start >= 0; start = html.indexOf(property, start + 1)) {
        const qsizetype valueAt = start + property.size();
        const qsizetype semicolon = nextIndexOf(html, u';', valueAt, nextSemicolon);
        if (semicolon == html.size()) {
            break;
        }
        if (nextIndexOf(html, u'\n', valueAt, nextNewline) < semicolon) {
            continue;
        }
        kept += QStringView(html).mid(copiedUpTo, start - copiedUpTo);
        copiedUpTo = semicolon + 1;
        start = semicolon;
    }
    kept += QStringView(html).mid(copiedUpTo);
    return kept;
}

} // namespace

int plainLength(const QString &text)
{
    // A tag runs from '<' to the next '>', an entity from '&' over at least
    // one character to the next ';'; each counts as one character.
    qsizetype length = 0;
    qsizetype nextClose = -1;
    qsizetype nextSemicolon = -1;
    for (qsizetype at = 0; at < text.size(); ++length) {
        qsizetype end = text.size();
        if (text[at] == u'<') {
            end = nextIndexOf(text, u'>', at + 1, nextClose);
        } else if (text[at] == u'&') {
            end = nextIndexOf(text, u';', at + 1, nextSemicolon);
            end = end == at + 1 ? text.size() : end;
        }
        at = end < text.size() ? end + 1 : at + 1;
    }
    return static_cast<int>(length);
}

bool isLong(const QString &text)
{
    return plainLength(text) > foldLength;
}

bool hasMarkup(const QString &text)
{
    return plainLength(text) != text.size();
}

QString formatHtml(const QString &text)
{
    QString html = text;
    html.replace(QStringLiteral("<br />"), QStringLiteral("&nbsp;"));
    return withoutFontFamilies(html);
}

QString foldedHtml(const QString &text)
{
    return formatHtml(text.left(foldLength) + QStringLiteral("..."));
}

QString styledHtml(const QString &formattedHtml)
{
    // The view applies the style sheet to every element.
    return QStringLiteral("<style>* { font-size: 16px; line-height: 1.5; }</style>") + formattedHtml;
}

QString boundedPlainText(const QString &text)
{
    if (text.size() <= HtmlSanitizer::maxInputLength) {
        return text;
    }
    const bool pairAtCut = text[HtmlSanitizer::maxInputLength - 1].isHighSurrogate();
    return text.left(HtmlSanitizer::maxInputLength - (pairAtCut ? 1 : 0)) + QStringLiteral("...");
}

QString formatReleaseDate(const QDateTime &date)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date.toLocalTime(), QStringLiteral("d MMM yyyy"));
}

} // namespace FilesetDescription

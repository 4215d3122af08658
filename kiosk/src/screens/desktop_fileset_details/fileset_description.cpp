#include "screens/desktop_fileset_details/fileset_description.h"

#include <QLocale>
#include <QRegularExpression>

namespace FilesetDescription {

namespace {

const QRegularExpression &tagOrEntity()
{
    static const QRegularExpression pattern(QStringLiteral("<[^>]*>|&[^;]+;"));
    return pattern;
}

const QRegularExpression &fontFamily()
{
    static const QRegularExpression pattern(QStringLiteral("font-family:(.*?);"));
    return pattern;
}

const QRegularExpression &webAddress()
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^https?:\/\/(?:www\.)?[-a-zA-Z0-9@:%._\+~#=]{1,256}\.[a-zA-Z0-9()]{1,6}\b(?:[-a-zA-Z0-9()@:%_\+.~#?&\/=]*)$)"));
    return pattern;
}

} // namespace

int plainLength(const QString &text)
{
    QString plain = text;
    plain.replace(tagOrEntity(), QStringLiteral(" "));
    return static_cast<int>(plain.size());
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
    html.remove(fontFamily());
    return html;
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

bool isOpenableLink(const QString &url)
{
    return webAddress().match(url).hasMatch();
}

QString formatReleaseDate(const QDateTime &date)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date.toLocalTime(), QStringLiteral("d MMM yyyy"));
}

} // namespace FilesetDescription

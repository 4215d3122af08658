#pragma once

#include <QDateTime>
#include <QString>

// The rules of a fileset's description text D: how long it reads, whether
// it is markup, how it is folded and cleaned for the HTML view. Each reads D
// in one pass, whatever it holds.
namespace FilesetDescription {

inline constexpr int foldLength = 1000;

// The length of D once every tag ('<' to the next '>') and character entity
// ('&', at least one character, the next ';') counts as one character.
int plainLength(const QString &text);
// Longer than 1000 visible characters: shown folded with "Read More".
bool isLong(const QString &text);
// Holds at least one tag or entity.
bool hasMarkup(const QString &text);

// "<br />" becomes "&nbsp;", then every "font-family:" goes with what follows
// it up to the next ';' on the same line.
QString formatHtml(const QString &text);
// The folded HTML: the first 1000 characters of the raw text (even inside a
// tag) followed by "...", through formatHtml.
QString foldedHtml(const QString &text);
// HTML ready for the view: formatHtml and the view's font size and line height.
QString styledHtml(const QString &formattedHtml);

// D without markup, as the view shows it: read up to the sanitiser's input
// limit like HTML, a longer text cut there and ended with "...".
QString boundedPlainText(const QString &text);

// "d MMM y" with English (United States) month names, in local time.
QString formatReleaseDate(const QDateTime &date);

} // namespace FilesetDescription

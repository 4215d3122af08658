#pragma once

#include <QDateTime>
#include <QString>

// The rules of a fileset's description text D: how long it reads, whether
// it is markup, how it is folded and cleaned for the HTML view.
namespace FilesetDescription {

inline constexpr int foldLength = 1000;

// The length of D once every tag and character entity counts as one character.
int plainLength(const QString &text);
// Longer than 1000 visible characters: shown folded with "Read More".
bool isLong(const QString &text);
// Holds at least one tag or entity.
bool hasMarkup(const QString &text);

// "<br />" becomes "&nbsp;", then every "font-family:...;" declaration goes.
QString formatHtml(const QString &text);
// The folded HTML: the first 1000 characters of the raw text (even inside a
// tag) followed by "...", through formatHtml.
QString foldedHtml(const QString &text);
// HTML ready for the view: formatHtml and the view's font size and line height.
QString styledHtml(const QString &formattedHtml);

// Only absolute web addresses of this form are opened from a description.
bool isOpenableLink(const QString &url);

// "d MMM y" with English (United States) month names, in local time.
QString formatReleaseDate(const QDateTime &date);

} // namespace FilesetDescription

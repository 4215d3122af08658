#pragma once

#include <QString>

// The most text a card keeps of a description: far more than its two lines show.
inline constexpr qsizetype cardTextLength = 1000;

// The text of received HTML on one line, as a card shows it: markup gone,
// character references resolved, blocks and blanks one blank apart, at most
// cardTextLength characters. Nothing the HTML names is opened.
QString convertHtmlToPlainString(const QString &html);

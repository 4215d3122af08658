#pragma once

#include <QString>

// The text content of an HTML document's body; empty without a body.
QString convertHtmlToPlainString(const QString &html);

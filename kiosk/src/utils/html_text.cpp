/*
 * Caps a card's text by handing cardTextLength to HtmlSanitizer::plainText().
 */
#include "utils/html_text.h"

#include "utils/html_sanitizer.h"

QString convertHtmlToPlainString(const QString &html)
{
    return HtmlSanitizer::plainText(html, cardTextLength);
}

#include "utils/html_text.h"

#include <QTextDocumentFragment>

QString convertHtmlToPlainString(const QString &html)
{
    // Paragraph and line breaks become blanks: the card shows two lines at most.
    QString text = QTextDocumentFragment::fromHtml(html).toPlainText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char(' '));
    text.replace(QChar::LineSeparator, QLatin1Char(' '));
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    return text.simplified();
}

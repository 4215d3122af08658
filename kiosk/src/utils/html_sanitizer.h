#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// Reads received HTML without ever resolving what it names: no file, no
// style sheet, no image is looked up, whatever the markup says.
//
// sanitize() reduces it to the markup a description may use: paragraphs,
// line breaks, lists, bold, italic and links to web addresses. Every other
// tag goes (its text stays, except inside script, style and similar
// elements, which go with their content), every attribute but a link's
// address goes, and text is escaped again. The result is well nested and at
// most maxDepth elements deep, so it references no resource and runs nothing.
//
// plainText() keeps only the text, the way a text view would show it on one
// line: character references resolved, every run of blanks and every break
// between blocks, cells or list items one blank.
//
// Both read at most maxInputLength characters, in one pass; what is read of
// a longer text ends with "...".
class HtmlSanitizer {
public:
    static constexpr int maxDepth = 32;
    static constexpr qsizetype maxInputLength = 256 * 1024;
    static constexpr qsizetype maxLinkLength = 2048;

    static QString sanitize(QStringView html);
    // At most maxLength characters, never ending in a blank: reading stops there.
    static QString plainText(QStringView html, qsizetype maxLength);

    // Only absolute web addresses of this form, at most maxLinkLength
    // characters long, are kept as links and opened.
    static bool isOpenableLink(const QString &url);

private:
    enum class Output { html, plainText };

    HtmlSanitizer(QStringView html, Output output, qsizetype maxLength);

    QString run();
    void readMarkup();
    void readText();
    void readStartTag();
    void readEndTag();
    void skipPast(QStringView end);
    void skipContentOf(const QString &name);
    QString readName();
    // The tag's "href" value; nullopt when the input ends inside the tag.
    std::optional<QString> readHrefAndSkipAttributes();
    QStringView readAttributeValue();

    void openElement(const QString &name, const QString &href);
    void closeElement(const QString &name);
    void breakLine();
    void emitText(QStringView text);
    void emitMarkupText(QStringView text);
    void emitPlainText(QStringView text);
    void appendPlain(QStringView characters);

    QStringView m_html;
    bool m_inputCut = false;
    Output m_output;
    qsizetype m_maxLength;
    qsizetype m_at = 0;
    QString m_out;
    QList<QString> m_open;
    bool m_lineBreakPending = false;
};

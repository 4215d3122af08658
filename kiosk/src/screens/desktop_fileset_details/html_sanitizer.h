#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// Reduces received HTML to the markup a description may use: paragraphs,
// line breaks, lists, bold, italic and links to web addresses. Every other
// tag goes (its text stays, except inside script, style and similar
// elements, which go with their content), every attribute but a link's
// address goes, and text is escaped again. The result is well nested and at
// most maxDepth elements deep, so it references no resource and runs nothing.
class HtmlSanitizer {
public:
    static constexpr int maxDepth = 32;

    static QString sanitize(QStringView html);

private:
    explicit HtmlSanitizer(QStringView html);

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

    QStringView m_html;
    qsizetype m_at = 0;
    QString m_out;
    QList<QString> m_open;
    bool m_lineBreakPending = false;
};

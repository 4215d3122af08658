/*
 * Rewrites description markup from left to right into a small set of elements. run() hands each
 * '<' to readMarkup() and the text between to readText(); both move m_at forward and append to
 * m_out. m_open holds the elements written but not yet closed, so end tags come out properly
 * nested whatever the input looks like. m_lineBreakPending remembers that a dropped block element
 * still owes a line break. A link's address is the only attribute that reaches the output, and
 * only after its check.
 */
#include "screens/desktop_fileset_details/html_sanitizer.h"

#include "screens/desktop_fileset_details/fileset_description.h"

#include <QRegularExpression>
#include <QSet>

namespace {

bool isAllowedElement(const QString &name)
{
    static const QSet<QString> allowed{QStringLiteral("p"),  QStringLiteral("ul"),     QStringLiteral("ol"),
                                       QStringLiteral("li"), QStringLiteral("b"),      QStringLiteral("strong"),
                                       QStringLiteral("i"),  QStringLiteral("em"),     QStringLiteral("a")};
    return allowed.contains(name);
}

// Elements whose content is code, styling or embedded media, not text.
bool dropsContent(const QString &name)
{
    static const QSet<QString> dropped{
        QStringLiteral("script"),   QStringLiteral("style"),    QStringLiteral("head"),   QStringLiteral("title"),
        QStringLiteral("iframe"),   QStringLiteral("object"),   QStringLiteral("embed"),  QStringLiteral("applet"),
        QStringLiteral("noscript"), QStringLiteral("template"), QStringLiteral("textarea"), QStringLiteral("select"),
        QStringLiteral("svg"),      QStringLiteral("math"),     QStringLiteral("audio"),  QStringLiteral("video"),
        QStringLiteral("canvas"),   QStringLiteral("xmp"),      QStringLiteral("noembed"), QStringLiteral("noframes")};
    return dropped.contains(name);
}

// Elements that start a new line when dropped, so their texts do not run together.
bool breaksLine(const QString &name)
{
    static const QSet<QString> blocks{
        QStringLiteral("div"),   QStringLiteral("h1"),      QStringLiteral("h2"),      QStringLiteral("h3"),
        QStringLiteral("h4"),    QStringLiteral("h5"),      QStringLiteral("h6"),      QStringLiteral("table"),
        QStringLiteral("tr"),    QStringLiteral("blockquote"), QStringLiteral("pre"),  QStringLiteral("section"),
        QStringLiteral("article"), QStringLiteral("header"), QStringLiteral("footer"), QStringLiteral("dl"),
        QStringLiteral("dt"),    QStringLiteral("dd"),      QStringLiteral("hr"),      QStringLiteral("body")};
    return blocks.contains(name);
}

bool isNameCharacter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// A character reference the text view resolves itself: "&amp;", "&#228;", "&#xE4;".
qsizetype entityLength(QStringView text)
{
    static const QRegularExpression entity(
        QStringLiteral("^&(?:[A-Za-z][A-Za-z0-9]{0,31}|#[0-9]{1,7}|#[xX][0-9A-Fa-f]{1,6});"));
    // The longest match, '&' with 32 name characters and ';', is 34 long, so a window of 40 is
    // enough and a long text is not copied or scanned at every '&'.
    const QRegularExpressionMatch match = entity.match(text.left(40));
    return match.hasMatch() ? match.capturedLength() : 0;
}

} // namespace

QString HtmlSanitizer::sanitize(QStringView html)
{
    return HtmlSanitizer(html).run();
}

HtmlSanitizer::HtmlSanitizer(QStringView html)
    : m_html(html)
{
}

QString HtmlSanitizer::run()
{
    m_out.reserve(m_html.size());
    while (m_at < m_html.size()) {
        if (m_html[m_at] == u'<') {
            readMarkup();
        } else {
            readText();
        }
    }
    while (!m_open.isEmpty()) {
        m_out += QStringLiteral("</") + m_open.takeLast() + QLatin1Char('>');
    }
    return m_out;
}

void HtmlSanitizer::readMarkup()
{
    const QStringView rest = m_html.mid(m_at);
    // Comments are tested first because they may contain '>', which ends the other declarations.
    // Without a closing mark the rest of the input is skipped.
    if (rest.startsWith(u"<!--")) {
        skipPast(u"-->");
    } else if (rest.startsWith(u"<!") || rest.startsWith(u"<?")) {
        skipPast(u">");
    } else if (rest.size() > 2 && rest[1] == u'/' && isNameCharacter(rest[2])) {
        readEndTag();
    } else if (rest.size() > 1 && isNameCharacter(rest[1])) {
        readStartTag();
    } else {
        // A '<' that starts no tag is text: "a < b" keeps its sign, escaped by emitText().
        emitText(u"<");
        ++m_at;
    }
}

void HtmlSanitizer::readText()
{
    const qsizetype end = m_html.indexOf(u'<', m_at);
    const qsizetype stop = end < 0 ? m_html.size() : end;
    emitText(m_html.mid(m_at, stop - m_at));
    m_at = stop;
}

void HtmlSanitizer::readStartTag()
{
    ++m_at; // '<'
    const QString name = readName();
    const std::optional<QString> href = readHrefAndSkipAttributes();
    // No value at all means the tag never ended; a complete tag without a link address gives an
    // empty string and goes on.
    if (!href) {
        return; // the input ends inside the tag
    }
    if (dropsContent(name)) {
        skipContentOf(name);
    } else if (name == QStringLiteral("br")) {
        // A line break is written directly and not put on m_open, since it has no end tag. It also
        // replaces a pending break, so the two do not add up.
        m_lineBreakPending = false;
        m_out += QStringLiteral("<br>");
    } else if (isAllowedElement(name)) {
        openElement(name, *href);
    } else if (breaksLine(name)) {
        breakLine();
    }
}

void HtmlSanitizer::readEndTag()
{
    m_at += 2; // "</"
    const QString name = readName();
    skipPast(u">");
    if (isAllowedElement(name)) {
        closeElement(name);
    } else if (breaksLine(name)) {
        breakLine();
    }
}

void HtmlSanitizer::skipPast(QStringView end)
{
    const qsizetype found = m_html.indexOf(end, m_at);
    m_at = found < 0 ? m_html.size() : found + end.size();
}

void HtmlSanitizer::skipContentOf(const QString &name)
{
    const QString end = QStringLiteral("</") + name;
    // readName() lowered the name, so the search ignores case to find an end tag in capitals. With
    // none, everything up to the end of the input is dropped.
    const qsizetype found = m_html.indexOf(end, m_at, Qt::CaseInsensitive);
    if (found < 0) {
        m_at = m_html.size();
        return;
    }
    m_at = found;
    skipPast(u">");
}

QString HtmlSanitizer::readName()
{
    const qsizetype start = m_at;
    while (m_at < m_html.size() && isNameCharacter(m_html[m_at])) {
        ++m_at;
    }
    return m_html.mid(start, m_at - start).toString().toLower();
}

std::optional<QString> HtmlSanitizer::readHrefAndSkipAttributes()
{
    QString href;
    while (m_at < m_html.size()) {
        const QChar c = m_html[m_at];
        if (c == u'>') {
            ++m_at;
            return href;
        }
        if (c.isSpace() || c == u'/') {
            ++m_at;
            continue;
        }
        // A stray '=' gives an empty name here but is consumed just below, so each round still
        // moves forward.
        const qsizetype nameStart = m_at;
        while (m_at < m_html.size() && !m_html[m_at].isSpace() && m_html[m_at] != u'=' && m_html[m_at] != u'>'
               && m_html[m_at] != u'/') {
            ++m_at;
        }
        const QString attribute = m_html.mid(nameStart, m_at - nameStart).toString().toLower();
        while (m_at < m_html.size() && m_html[m_at].isSpace()) {
            ++m_at;
        }
        if (m_at < m_html.size() && m_html[m_at] == u'=') {
            ++m_at;
            const QStringView value = readAttributeValue();
            if (attribute == QStringLiteral("href")) {
                // Undoes the escape that openElement() would otherwise double: "?a=1&amp;b=2"
                // becomes "?a=1&b=2" and is escaped again on output. With several href attributes
                // the last one wins.
                href = value.toString().replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            }
        }
    }
    return std::nullopt;
}

QStringView HtmlSanitizer::readAttributeValue()
{
    while (m_at < m_html.size() && m_html[m_at].isSpace()) {
        ++m_at;
    }
    if (m_at >= m_html.size()) {
        return {};
    }
    const QChar quote = m_html[m_at];
    if (quote == u'"' || quote == u'\'') {
        const qsizetype start = m_at + 1;
        const qsizetype end = m_html.indexOf(quote, start);
        // An unclosed quote swallows the rest of the input, and the caller then drops the whole
        // tag. Inside closed quotes a '>' does not end the tag.
        m_at = end < 0 ? m_html.size() : end + 1;
        return m_html.mid(start, (end < 0 ? m_html.size() : end) - start);
    }
    const qsizetype start = m_at;
    while (m_at < m_html.size() && !m_html[m_at].isSpace() && m_html[m_at] != u'>') {
        ++m_at;
    }
    return m_html.mid(start, m_at - start);
}

void HtmlSanitizer::openElement(const QString &name, const QString &href)
{
    if (m_open.size() >= maxDepth) {
        return;
    }
    if (name == QStringLiteral("a")) {
        // Links do not nest, and only web addresses are kept.
        if (m_open.contains(name) || !FilesetDescription::isOpenableLink(href)) {
            // A refused address outside any link puts nothing on m_open, so its end tag is ignored
            // later while its text stays.
            return;
        }
        // Escaping turns a double quote in the address into an entity, so it cannot end the
        // attribute early.
        m_out += QStringLiteral("<a href=\"") + href.toHtmlEscaped() + QStringLiteral("\">");
    } else {
        m_out += QLatin1Char('<') + name + QLatin1Char('>');
    }
    m_lineBreakPending = false;
    m_open.append(name);
}

void HtmlSanitizer::closeElement(const QString &name)
{
    const qsizetype at = m_open.lastIndexOf(name);
    if (at < 0) {
        return;
    }
    // Inner elements are closed along with it: start of b, start of i, text, end of b comes out
    // with i closed before b, and a later end of i finds nothing to close.
    while (m_open.size() > at) {
        m_out += QStringLiteral("</") + m_open.takeLast() + QLatin1Char('>');
    }
}

void HtmlSanitizer::breakLine()
{
    // Only noted, not written: several block tags in a row give one break, and a block tag before
    // any output gives none.
    m_lineBreakPending = !m_out.isEmpty();
}

void HtmlSanitizer::emitText(QStringView text)
{
    if (text.isEmpty()) {
        return;
    }
    // White space between blocks does not use up the break; it waits for text that shows.
    if (m_lineBreakPending && !text.trimmed().isEmpty()) {
        m_out += QStringLiteral("<br>");
        m_lineBreakPending = false;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'&') {
            const qsizetype length = entityLength(text.mid(i));
            if (length > 0) {
                m_out += text.mid(i, length);
                // The loop adds the last step: "&amp;" is 5 long, so i moves by 4 here and then by
                // 1.
                i += length - 1;
            } else {
                m_out += QStringLiteral("&amp;");
            }
        } else if (c == u'<') {
            m_out += QStringLiteral("&lt;");
        } else if (c == u'>') {
            m_out += QStringLiteral("&gt;");
        } else {
            m_out += c;
        }
    }
}

/*
 * Turns received HTML into a small set of tags or into one line of text with a single forward
 * scan. run() moves m_at through m_html and hands each '<' to readMarkup() and the stretch up to
 * the next one to readText(); text reaches m_out through emitText(), which branches on the output
 * kind. Elements kept in the markup go on the stack m_open, and whatever is still open at the end
 * is closed there. Breaks are not written at once but noted in m_lineBreakPending until text shows
 * that one is needed.
 */
#include "utils/html_sanitizer.h"

#include "utils/html_character_reference.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// Names must come in lower case, as readName() returns them. "br" is not listed because it has no
// end tag; readStartTag() writes it itself.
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

// Elements that keep the words on either side apart in plain text.
bool separatesWords(const QString &name)
{
    static const QSet<QString> separators{QStringLiteral("br"), QStringLiteral("p"),  QStringLiteral("ul"),
                                          QStringLiteral("ol"), QStringLiteral("li"), QStringLiteral("td"),
                                          QStringLiteral("th"), QStringLiteral("caption")};
    return breaksLine(name) || separators.contains(name);
}

bool isNameCharacter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isHexDigit(QChar c)
{
    return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The length of the run of at most max characters at the start of text that pass the test.
template<typename Test>
qsizetype leadingRun(QStringView text, qsizetype max, Test passes)
{
    qsizetype length = 0;
    while (length < text.size() && length < max && passes(text[length])) {
        ++length;
    }
    return length;
}

// A character reference the text view resolves itself: "&amp;" (a letter and
// up to 31 letters or digits), "&#228;" (up to 7 digits), "&#xE4;" (up to 6
// hexadecimal digits). The reference's length, 0 when text starts with none.
qsizetype entityLength(QStringView text)
{
    // For "&#xE4;" this starts at 3, two digits take it to 5, and the ';' there gives a length of
    // 6. With more digits than allowed, a digit stands where the ';' must be and the result is 0.
    qsizetype at = 1; // '&'
    if (text.size() > 1 && text[1] == u'#') {
        const bool hex = text.size() > 2 && (text[2] == u'x' || text[2] == u'X');
        at = hex ? 3 : 2;
        const qsizetype digits = hex ? leadingRun(text.mid(at), 6, isHexDigit) : leadingRun(text.mid(at), 7, isDigit);
        if (digits == 0) {
            return 0;
        }
        at += digits;
    } else {
        if (text.size() < 2 || !isNameCharacter(text[1]) || isDigit(text[1])) {
            return 0;
        }
        at += 1 + leadingRun(text.mid(2), 31, isNameCharacter);
    }
    return at < text.size() && text[at] == u';' ? at + 1 : 0;
}

// The first length characters, or one fewer rather than the first half of a surrogate pair.
QStringView firstCharacters(QStringView text, qsizetype length)
{
    if (text.size() <= length) {
        return text;
    }
    // With length 3 and a surrogate pair in positions 2 and 3, position 2 is the high half, so 2
    // characters are returned.
    return text.first(length > 0 && text[length - 1].isHighSurrogate() ? length - 1 : length);
}

// What is read of a text cut at the input limit: markup cut in two goes
// whole ("<" followed by a blank is text and stays).
QStringView readablePart(QStringView html)
{
    const QStringView part = firstCharacters(html, HtmlSanitizer::maxInputLength);
    if (part.size() == html.size()) {
        return part;
    }
    // A cut text ending in "a <b" is read as "a "; one ending in "1 < 2" is read whole. A '<' as
    // the very last character goes too, since what followed it is unknown.
    const qsizetype lastOpen = part.lastIndexOf(u'<');
    const bool unfinished = lastOpen >= 0 && part.indexOf(u'>', lastOpen) < 0
        && (lastOpen + 1 == part.size() || !part[lastOpen + 1].isSpace());
    return unfinished ? part.first(lastOpen) : part;
}

// Takes http and https only, in lower case, and needs a dot in the host; built once, at first use.
const QRegularExpression &webAddress()
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^https?:\/\/(?:www\.)?[-a-zA-Z0-9@:%._\+~#=]{1,256}\.[a-zA-Z0-9()]{1,6}\b(?:[-a-zA-Z0-9()@:%_\+.~#?&\/=]*)$)"));
    return pattern;
}

} // namespace

QString HtmlSanitizer::sanitize(QStringView html)
{
    return HtmlSanitizer(html, Output::html, 0).run();
}

QString HtmlSanitizer::plainText(QStringView html, qsizetype maxLength)
{
    return HtmlSanitizer(html, Output::plainText, maxLength).run();
}

bool HtmlSanitizer::isOpenableLink(const QString &url)
{
    return url.size() <= maxLinkLength && webAddress().match(url).hasMatch();
}

// m_html is a view, so the caller's text must outlive the object. m_inputCut reads m_html and
// relies on it being declared, and so initialised, first.
HtmlSanitizer::HtmlSanitizer(QStringView html, Output output, qsizetype maxLength)
    : m_html(readablePart(html))
    , m_inputCut(m_html.size() < html.size())
    , m_output(output)
    , m_maxLength(maxLength)
{
}

QString HtmlSanitizer::run()
{
    m_out.reserve(m_output == Output::html ? m_html.size() : qMin(m_html.size(), m_maxLength));
    while (m_at < m_html.size()) {
        if (m_html[m_at] == u'<') {
            readMarkup();
        } else {
            readText();
        }
    }
    // Comes before the end tags, so a cut "<p>long text" ends as "<p>long text...</p>".
    if (m_inputCut) {
        emitText(u"...");
    }
    while (!m_open.isEmpty()) {
        m_out += QStringLiteral("</") + m_open.takeLast() + QLatin1Char('>');
    }
    if (m_output == Output::plainText) {
        // emitPlainText() checks the limit between characters, so a pending blank plus a character
        // can overshoot it: with a limit of 5, "abcd e" has 6, is cut to "abcd " and then loses
        // the blank.
        m_out.truncate(firstCharacters(m_out, m_maxLength).size());
        if (m_out.endsWith(QLatin1Char(' '))) {
            m_out.chop(1);
        }
    }
    return m_out;
}

void HtmlSanitizer::readMarkup()
{
    const QStringView rest = m_html.mid(m_at);
    // Tested before "<!" because a comment may hold a '>' and ends only at "-->".
    if (rest.startsWith(u"<!--")) {
        skipPast(u"-->");
    } else if (rest.startsWith(u"<!") || rest.startsWith(u"<?")) {
        skipPast(u">");
    } else if (rest.size() > 2 && rest[1] == u'/' && isNameCharacter(rest[2])) {
        readEndTag();
    } else if (rest.size() > 1 && isNameCharacter(rest[1])) {
        readStartTag();
    } else {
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
    // Called for each element, not just links, since it also moves m_at past the tag's '>'. A tag
    // without "href" gives an empty string, which isOpenableLink() refuses.
    const std::optional<QString> href = readHrefAndSkipAttributes();
    if (!href) {
        return; // the input ends inside the tag
    }
    // Decided before the output kind, so such content is missing from both outputs.
    if (dropsContent(name)) {
        skipContentOf(name);
    } else if (m_output == Output::plainText) {
        if (separatesWords(name)) {
            breakLine();
        }
    } else if (name == QStringLiteral("br")) {
        m_lineBreakPending = false;
        m_out += QStringLiteral("<br>");
    } else if (isAllowedElement(name)) {
        openElement(name, *href);
    } else if (breaksLine(name)) {
        breakLine();
    }
}

// The end tag of an element dropped with its content is normally taken by skipContentOf(); a stray
// "</script>" that arrives here is passed over and leaves no trace.
void HtmlSanitizer::readEndTag()
{
    m_at += 2; // "</"
    const QString name = readName();
    skipPast(u">");
    if (m_output == Output::plainText) {
        if (separatesWords(name)) {
            breakLine();
        }
    } else if (isAllowedElement(name)) {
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

// The content is searched, not parsed, so a '<' in a script starts no markup. Case is ignored
// because name is in lower case while the input may not be.
void HtmlSanitizer::skipContentOf(const QString &name)
{
    const QString end = QStringLiteral("</") + name;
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

// A '>' inside quotes does not end the tag, as readAttributeValue() has stepped past the closing
// quote by then. A '/' counts as a blank between attributes, which lets "<br/>" through.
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
                // Decoded because openElement() escapes the address again: "a=1&amp;b=2" would
                // otherwise come out with "&amp;amp;".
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
        // With no closing quote the value runs to the end of the input, so the caller finds no '>'
        // and the whole tag goes.
        const qsizetype end = m_html.indexOf(quote, start);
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
    // An element refused here or below loses only its tags; its text is still read.
    if (m_open.size() >= maxDepth) {
        return;
    }
    if (name == QStringLiteral("a")) {
        // Links do not nest, and only web addresses are kept.
        if (m_open.contains(name) || !isOpenableLink(href)) {
            return;
        }
        // The escaping also covers double quotes, so the address cannot end the attribute early.
        m_out += QStringLiteral("<a href=\"") + href.toHtmlEscaped() + QStringLiteral("\">");
    } else {
        m_out += QLatin1Char('<') + name + QLatin1Char('>');
    }
    m_lineBreakPending = false;
    m_open.append(name);
}

// Elements opened inside the closing one are closed first: "<b><i>x</b>" gives "<b><i>x</i></b>".
// A later "</i>" finds nothing open and is ignored.
void HtmlSanitizer::closeElement(const QString &name)
{
    const qsizetype at = m_open.lastIndexOf(name);
    if (at < 0) {
        return;
    }
    while (m_open.size() > at) {
        m_out += QStringLiteral("</") + m_open.takeLast() + QLatin1Char('>');
    }
}

// Only sets a flag, so several breaks in a row give one and a break at the very end gives none.
// With nothing written yet there is nothing to separate, and no break is noted.
void HtmlSanitizer::breakLine()
{
    m_lineBreakPending = !m_out.isEmpty();
}

void HtmlSanitizer::emitText(QStringView text)
{
    if (m_output == Output::html) {
        emitMarkupText(text);
    } else {
        emitPlainText(text);
    }
}

void HtmlSanitizer::emitMarkupText(QStringView text)
{
    if (text.isEmpty()) {
        return;
    }
    // Blank text between two blocks does not use up the break. "one<div>two</div>" becomes
    // "one<br>two": the break after "two" stays pending and is never written.
    if (m_lineBreakPending && !text.trimmed().isEmpty()) {
        m_out += QStringLiteral("<br>");
        m_lineBreakPending = false;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'&') {
            const qsizetype length = entityLength(text.mid(i));
            if (length > 0) {
                // A complete reference is copied as written, so "&lt;" stays escaped; in "R&D" the
                // '&' begins none and becomes "&amp;".
                m_out += text.mid(i, length);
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

// The result is bare text, not markup: "&lt;b&gt;" comes out as "<b>", so it must not be shown as
// HTML.
void HtmlSanitizer::emitPlainText(QStringView text)
{
    for (qsizetype i = 0; i < text.size() && m_out.size() < m_maxLength; ++i) {
        const qsizetype length = text[i] == u'&' ? entityLength(text.mid(i)) : 0;
        if (length == 0) {
            const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
            appendPlain(text.mid(i, pair ? 2 : 1));
            i += pair ? 1 : 0;
            continue;
        }
        const QStringView reference = text.mid(i, length);
        if (const std::optional<char32_t> character = resolveCharacterReference(reference)) {
            const auto resolved = QChar::fromUcs4(*character);
            // A resolved blank such as "&nbsp;" is folded like any other, since appendPlain()
            // tests the character itself.
            appendPlain(resolved);
        } else {
            appendPlain(reference); // an unknown name stays as it was written
        }
        i += length - 1;
    }
    if (m_out.size() >= m_maxLength) {
        m_at = m_html.size(); // enough text: stop reading
    }
}

// Blanks are noted, not copied; the next visible character writes a single one for the whole run,
// so three blanks between two words become one.
void HtmlSanitizer::appendPlain(QStringView characters)
{
    for (const QChar c : characters) {
        if (c.isSpace()) {
            breakLine();
            continue;
        }
        if (m_lineBreakPending) {
            m_out += QLatin1Char(' ');
            m_lineBreakPending = false;
        }
        m_out += c;
    }
}

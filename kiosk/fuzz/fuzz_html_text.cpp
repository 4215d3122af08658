// libFuzzer target: received HTML (card and details descriptions) through
// both readers. Findings besides crashes and undefined behaviour: a text
// longer than asked for or ending in a blank, and markup out of sanitize()
// that holds a tag, an attribute or an address it must not, is not well
// nested, or is deeper than allowed.

#include "utils/html_sanitizer.h"

#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

const QStringList allowedElements{"p", "ul", "ol", "li", "b", "strong", "i", "em", "a"};

[[noreturn]] void finding(const char *what, const QString &output)
{
    fprintf(stderr, "finding: %s\noutput: %s\n", what, qPrintable(output.left(2000)));
    abort();
}

QString unescapedAttribute(QString value)
{
    value.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    value.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    value.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    value.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return value;
}

// Reads one tag at `at` (a '<'); returns where it ends, after '>'.
qsizetype checkTag(const QString &html, qsizetype at, QStringList &open)
{
    const qsizetype end = html.indexOf(u'>', at);
    if (end < 0) {
        finding("a tag is not closed", html);
    }
    const QString tag = html.mid(at + 1, end - at - 1);
    if (tag == QStringLiteral("br")) {
        return end + 1;
    }
    if (tag.startsWith(u'/')) {
        if (open.isEmpty() || open.takeLast() != tag.mid(1)) {
            finding("an end tag closes what is not open", html);
        }
        return end + 1;
    }
    if (tag.startsWith(QStringLiteral("a href=\""))) {
        if (!tag.endsWith(u'"')) {
            finding("a link's address is not quoted", html);
        }
        const QString href = unescapedAttribute(tag.mid(8, tag.size() - 9));
        if (!HtmlSanitizer::isOpenableLink(href)) {
            finding("a link keeps an address it must not", html);
        }
        open.append(QStringLiteral("a"));
    } else if (allowedElements.contains(tag)) {
        open.append(tag);
    } else {
        finding("a tag or attribute that is not allowed", html);
    }
    if (open.size() > HtmlSanitizer::maxDepth) {
        finding("markup deeper than allowed", html);
    }
    return end + 1;
}

void checkSanitized(const QString &html)
{
    QStringList open;
    for (qsizetype at = 0; at < html.size();) {
        at = html.at(at) == u'<' ? checkTag(html, at, open) : at + 1;
    }
    if (!open.isEmpty()) {
        finding("elements left open", html);
    }
}

void checkPlainText(const QString &text, qsizetype maxLength)
{
    if (text.size() > maxLength) {
        finding("a text longer than asked for", text);
    }
    if (text.endsWith(u' ')) {
        finding("a text that ends in a blank", text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1) {
        return 0;
    }
    // The first byte picks the length asked of plainText().
    const qsizetype maxLength = 1 + data[0] * 4;
    const QString html = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    checkSanitized(HtmlSanitizer::sanitize(html));
    checkPlainText(HtmlSanitizer::plainText(html, maxLength), maxLength);
    return 0;
}

/*
 * Splits a controller-state payload into the bytes around its fileset list and one view per list
 * element, without building a JSON tree. FilesetListLayout::find moves one scanner forward through
 * two nested object walks, the outer for the envelope and the inner for the state. The callbacks
 * share that scanner, so each has to leave it just past the value it was called for. The first
 * failed read ends the search without a result. The views point into the payload, whose bytes must
 * outlive the layout.
 */
#include "zpcld/catalogue_store/fileset_list_layout.h"

#include <cstring>

namespace {

// Counted for each skipped value from its own outermost bracket, not from the start of the
// payload.
constexpr int maxDepth = 64;

// Reads JSON structure: keys, punctuation and whole values skipped over.
class StructureScanner {
public:
    explicit StructureScanner(QByteArrayView text)
        : m_text(text)
    {
    }

    qsizetype position() const { return m_at; }

    bool atEnd()
    {
        skipSpace();
        return m_at == m_text.size();
    }

    bool consume(char c)
    {
        skipSpace();
        if (m_at < m_text.size() && m_text.at(m_at) == c) {
            ++m_at;
            return true;
        }
        return false;
    }

    bool peek(char c)
    {
        skipSpace();
        return m_at < m_text.size() && m_text.at(m_at) == c;
    }

    // A key without escapes, and its colon.
    std::optional<QByteArrayView> key()
    {
        if (!consume('"')) {
            return std::nullopt;
        }
        const qsizetype begin = m_at;
        while (m_at < m_text.size() && m_text.at(m_at) != '"') {
            // An escape could spell a known key in other bytes, which the plain comparisons in
            // find would miss, so the scan gives up instead.
            if (m_text.at(m_at) == '\\') {
                return std::nullopt;
            }
            ++m_at;
        }
        if (m_at == m_text.size()) {
            return std::nullopt;
        }
        const QByteArrayView name = m_text.sliced(begin, m_at - begin);
        ++m_at;
        if (!consume(':')) {
            return std::nullopt;
        }
        return name;
    }

    // Skips one value; false when the text ends first or nests too deep.
    bool skipValue()
    {
        skipSpace();
        if (m_at == m_text.size()) {
            return false;
        }
        const char first = m_text.at(m_at);
        if (first == '"') {
            return skipString();
        }
        if (first == '{' || first == '[') {
            return skipNested();
        }
        // A number or literal runs up to the next delimiter. Directly at a delimiter nothing is
        // consumed and the result is still true: `[1,]` gives listElements a second, empty
        // element, left to the caller's parse.
        while (m_at < m_text.size() && !isDelimiter(m_text.at(m_at))) {
            ++m_at;
        }
        return true;
    }

    void skipSpace()
    {
        while (m_at < m_text.size() && isSpace(m_text.at(m_at))) {
            ++m_at;
        }
    }

private:
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    static bool isDelimiter(char c) { return isSpace(c) || c == ',' || c == '}' || c == ']'; }

    // From the opening quote to just after the closing one: the first quote
    // behind an even number of backslashes. Icon texts run to kilobytes,
    // hence memchr rather than a loop over every byte.
    bool skipString()
    {
        const char *text = m_text.data();
        const qsizetype contentBegin = m_at + 1;
        qsizetype at = contentBegin;
        while (at < m_text.size()) {
            const auto *quote = static_cast<const char *>(std::memchr(text + at, '"', size_t(m_text.size() - at)));
            if (!quote) {
                return false;
            }
            const qsizetype closing = quote - text;
            qsizetype backslashes = 0;
            // In `"a\\"` the quote follows two backslashes, which form one escaped backslash, so
            // it closes the string. In `"a\"b"` the first quote follows one, so it is escaped and
            // the search goes on behind it. The bound keeps the count from running back past the
            // opening quote.
            while (closing - backslashes > contentBegin && text[closing - backslashes - 1] == '\\') {
                ++backslashes;
            }
            at = closing + 1;
            if (backslashes % 2 == 0) {
                m_at = at;
                return true;
            }
        }
        return false;
    }

    bool skipNested()
    {
        // Only the depth is tracked, not the kind of bracket: `[}` ends here as well, and the
        // mismatch is left to the caller's parse.
        int depth = 0;
        while (m_at < m_text.size()) {
            const char c = m_text.at(m_at);
            // Strings are skipped whole, so brackets inside them do not count. skipString moves
            // the position itself, hence no increment on this path.
            if (c == '"') {
                if (!skipString()) {
                    return false;
                }
                continue;
            }
            ++m_at;
            if (c == '{' || c == '[') {
                // The 64th open bracket still passes, the 65th fails.
                if (++depth > maxDepth) {
                    return false;
                }
            } else if ((c == '}' || c == ']') && --depth == 0) {
                return true;
            }
        }
        return false;
    }

    QByteArrayView m_text;
    qsizetype m_at = 0;
};

// The elements of the list that starts at the scanner; just after its ']'.
std::optional<QList<QByteArrayView>> listElements(StructureScanner &scanner, QByteArrayView text)
{
    QList<QByteArrayView> elements;
    if (!scanner.consume('[')) {
        return std::nullopt;
    }
    if (scanner.consume(']')) {
        return elements;
    }
    do {
        // position() does not skip spaces itself; without this step the element would start with
        // the whitespace before its value.
        scanner.skipSpace();
        const qsizetype begin = scanner.position();
        if (!scanner.skipValue()) {
            return std::nullopt;
        }
        elements.append(text.sliced(begin, scanner.position() - begin));
    } while (scanner.consume(','));
    if (!scanner.consume(']')) {
        return std::nullopt;
    }
    return elements;
}

// Walks the members of an object, calling `member(key)` with the scanner
// just after each key's colon; `member` reads the value or returns false.
template <typename F>
bool forEachMember(StructureScanner &scanner, F member)
{
    if (!scanner.consume('{')) {
        return false;
    }
    if (scanner.consume('}')) {
        return true;
    }
    // After a comma another key is required, so `{"a":1,}` fails here, unlike a trailing comma in
    // a list.
    do {
        const auto key = scanner.key();
        if (!key || !member(*key)) {
            return false;
        }
    } while (scanner.consume(','));
    return scanner.consume('}');
}

} // namespace

std::optional<FilesetListLayout> FilesetListLayout::find(QByteArrayView payload)
{
    StructureScanner scanner(payload);
    FilesetListLayout layout;
    // -1 stands for no list found yet, which both the test for a second list and the final check
    // rely on.
    qsizetype listBegin = -1;
    qsizetype listEnd = -1;
    bool stateSeen = false;
    const auto stateMember = [&](QByteArrayView key) {
        if (key != "fileset") {
            return scanner.skipValue();
        }
        // A second list or a value that is not a list ends the search. The peek also skips spaces
        // without consuming the bracket, so the position taken next is exactly that of the '['.
        if (listBegin >= 0 || !scanner.peek('[')) {
            return false;
        }
        listBegin = scanner.position();
        auto elements = listElements(scanner, payload);
        if (!elements) {
            return false;
        }
        listEnd = scanner.position();
        layout.elements = std::move(*elements);
        return true;
    };
    const auto envelopeMember = [&](QByteArrayView key) {
        if (key != "controllerState") {
            return scanner.skipValue();
        }
        if (stateSeen) {
            return false;
        }
        stateSeen = true;
        return forEachMember(scanner, stateMember);
    };
    // Anything but whitespace after the envelope is refused too, as is a payload that scans well
    // but held no list.
    if (!forEachMember(scanner, envelopeMember) || !scanner.atEnd() || listBegin < 0) {
        return std::nullopt;
    }
    // For `{"controllerState":{"fileset":[1,2]}}` the list begins at 30 and ends at 35: beforeList
    // is the first 30 bytes, afterList is `}}`, and the elements are `1` and `2`.
    layout.beforeList = payload.first(listBegin);
    layout.afterList = payload.sliced(listEnd);
    return layout;
}

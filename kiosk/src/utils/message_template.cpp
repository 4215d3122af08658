/*
 * Builds the filled text from left to right, copying literal stretches and values into a new
 * string that is not scanned again.
 */
#include "utils/message_template.h"

namespace {

// The first pair with the key wins. Null means an unknown key, while an empty value is found and
// removes the placeholder.
const QString *valueOf(QStringView key, const PlaceholderValues &values)
{
    for (const auto &[name, value] : values) {
        if (name == key) {
            return &value;
        }
    }
    return nullptr;
}

} // namespace

QString fillPlaceholders(const QString &text, const PlaceholderValues &values)
{
    QString filled;
    filled.reserve(text.size());
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype first = text.indexOf(QLatin1Char('{'), at);
        const qsizetype close = first < 0 ? -1 : text.indexOf(QLatin1Char('}'), first);
        if (close < 0) {
            break;
        }
        const qsizetype open = text.lastIndexOf(QLatin1Char('{'), close); // "{a{title}" holds "{title}"
        filled += QStringView(text).mid(at, open - at);
        // In "{a{title}" open is 2 and close is 8: "{a" was copied above, and the key is "title".
        const QStringView placeholder = QStringView(text).mid(open, close - open + 1);
        const QString *value = valueOf(placeholder.mid(1, placeholder.size() - 2), values);
        filled += value ? QStringView(*value) : placeholder;
        at = close + 1;
    }
    filled += QStringView(text).mid(at);
    return filled;
}

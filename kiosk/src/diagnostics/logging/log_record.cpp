/*
 * Turns a record into text: a header line with the escaped message, then a block for the attached
 * error and one for each of its causes. The helpers append to one string in output order. A stack
 * trace is added as it is, so it may span several lines.
 */
#include "diagnostics/logging/log_record.h"

#include <QDateTime>

namespace {

QString formatLocalTime(std::chrono::system_clock::time_point time)
{
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<microseconds>(time.time_since_epoch());
    const qint64 milliseconds = duration_cast<std::chrono::milliseconds>(sinceEpoch).count();
    const qint64 microsecondsPart = sinceEpoch.count() % 1000;
    QString text = QDateTime::fromMSecsSinceEpoch(milliseconds).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    // Microseconds are appended only when present, padded to three digits: 123 ms and 7 µs print
    // as ".123007", an even 123 ms as ".123".
    if (microsecondsPart != 0) {
        text += QStringLiteral("%1").arg(microsecondsPart, 3, 10, QLatin1Char('0'));
    }
    return text;
}

bool isControl(char16_t c)
{
    // Tabs pass. U+2028 and U+2029 aren't control codes, but they are line and paragraph
    // separators that a viewer may break at.
    return (c < 0x20 && c != u'\t') || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029;
}

// Received texts end up in messages: a line break in a fileset's title must
// not start a line of its own that reads like the kiosk's.
void appendEscaped(QString &text, QStringView part)
{
    for (const QChar c : part) {
        const char16_t code = c.unicode();
        if (!isControl(code)) {
            text += c;
        } else if (code == u'\n') {
            text += QStringLiteral("\\n");
        } else if (code == u'\r') {
            text += QStringLiteral("\\r");
        } else {
            text += QStringLiteral("\\u%1").arg(uint(code), 4, 16, QLatin1Char('0'));
        }
    }
}

void appendError(QString &text, const LogError &error, bool isCause)
{
    text += QLatin1Char('\n');
    text += isCause ? QStringLiteral("### Caused by: ") : QStringLiteral("### ");
    text += error.typeName + QStringLiteral(": ");
    appendEscaped(text, error.text);
    if (!error.stackTrace.isEmpty()) {
        text += QLatin1Char('\n') + error.stackTrace;
    }
    // Recurses down the chain until an error has no cause, so the outermost error comes first.
    if (error.cause) {
        appendError(text, *error.cause, true);
    }
}

} // namespace

QString formatLogRecord(const LogRecord &record)
{
    const QString context = record.contextName.isEmpty() ? QStringLiteral("unnamed") : record.contextName;
    QString text = QLatin1Char('[') + context + QStringLiteral("] ") + formatLocalTime(record.time) + QLatin1Char(' ')
                   + logLevelName(record.level) + QLatin1Char(' ') + record.loggerName + QStringLiteral(" - ");
    appendEscaped(text, record.message);
    if (record.error) {
        appendError(text, *record.error, false);
    }
    return text;
}

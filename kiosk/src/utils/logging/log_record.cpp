/*
 * Turns a log record into text: a head line with context, local time, level, logger and message,
 * then the error and its chain of causes. Each error starts on a line of its own, and nothing here
 * adds a line break at the end.
 */
#include "utils/logging/log_record.h"

#include <QDateTime>

namespace {

QString formatLocalTime(std::chrono::system_clock::time_point time)
{
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<microseconds>(time.time_since_epoch());
    const qint64 milliseconds = duration_cast<std::chrono::milliseconds>(sinceEpoch).count();
    // Remainder below the millisecond: 1234567 microseconds give 1234 ms here and 567 left over.
    const qint64 microsecondsPart = sinceEpoch.count() % 1000;
    QString text = QDateTime::fromMSecsSinceEpoch(milliseconds).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (microsecondsPart != 0) {
        // The padding keeps the digits in place: 7 microseconds after ".123" read ".123007", where
        // an unpadded 7 would read ".1237".
        text += QStringLiteral("%1").arg(microsecondsPart, 3, 10, QLatin1Char('0'));
    }
    return text;
}

void appendError(QString &text, const LogError &error, bool isCause)
{
    text += QLatin1Char('\n');
    text += isCause ? QStringLiteral("### Caused by: ") : QStringLiteral("### ");
    text += error.typeName + QStringLiteral(": ") + error.text;
    if (!error.stackTrace.isEmpty()) {
        text += QLatin1Char('\n') + error.stackTrace;
    }
    if (error.cause) {
        // Recurses down the causes, outermost error first, until one has no cause.
        appendError(text, *error.cause, true);
    }
}

} // namespace

QString formatLogRecord(const LogRecord &record)
{
    const QString context = record.contextName.isEmpty() ? QStringLiteral("unnamed") : record.contextName;
    QString text = QLatin1Char('[') + context + QStringLiteral("] ") + formatLocalTime(record.time) + QLatin1Char(' ')
                   + logLevelName(record.level) + QLatin1Char(' ') + record.loggerName + QStringLiteral(" - ")
                   + record.message;
    if (record.error) {
        appendError(text, *record.error, false);
    }
    return text;
}

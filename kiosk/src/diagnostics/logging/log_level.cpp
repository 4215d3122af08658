/*
 * Gives levels their printed names and turns a numeric debug level into a threshold, where a
 * higher number lets more records through.
 */
#include "diagnostics/logging/log_level.h"

QString logLevelName(LogLevel level)
{
    switch (level) {
    case LogLevel::All: return QStringLiteral("ALL");
    case LogLevel::Finest: return QStringLiteral("FINEST");
    case LogLevel::Fine: return QStringLiteral("FINE");
    case LogLevel::Info: return QStringLiteral("INFO");
    case LogLevel::Warning: return QStringLiteral("WARNING");
    case LogLevel::Severe: return QStringLiteral("SEVERE");
    }
    // A value between the enumerators prints as its number, such as "850".
    return QString::number(static_cast<int>(level));
}

LogLevel logLevelForDebugLevel(int debugLevel)
{
    // Upper bounds are inclusive and tested in ascending order: 5 and below give Severe, 7
    // Warning, 10 Info, 99 Fine, 101 Finest, and 102 upwards All.
    if (debugLevel <= 5) {
        return LogLevel::Severe;
    }
    if (debugLevel <= 7) {
        return LogLevel::Warning;
    }
    if (debugLevel <= 10) {
        return LogLevel::Info;
    }
    if (debugLevel <= 99) {
        return LogLevel::Fine;
    }
    if (debugLevel <= 101) {
        return LogLevel::Finest;
    }
    return LogLevel::All;
}

#pragma once

#include "diagnostics/logging/log_error.h"
#include "diagnostics/logging/log_level.h"

#include <QString>

#include <chrono>
#include <optional>

struct LogRecord {
    QString contextName;
    std::chrono::system_clock::time_point time;
    LogLevel level = LogLevel::Info;
    QString loggerName;
    QString message;
    std::optional<LogError> error;
};

// The line format shared by the file and the console:
// "[main] 2025-03-04 10:15:02.123 INFO Kiosk - [config] configuration loaded"
// followed by "### Type: text" lines for an attached error and its causes.
// Control characters in the message and error texts are written escaped
// ("\n", "\u001b"), so each record's first line is one line. No trailing
// line break.
QString formatLogRecord(const LogRecord &record);

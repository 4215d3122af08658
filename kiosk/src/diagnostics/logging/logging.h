#pragma once

// The kiosk's logging: one "Kiosk" logger, the untagged `logger` over it,
// prefix loggers for components, and the file outputs closed at exit.

#include "diagnostics/logging/logging_adapter.h"
#include "diagnostics/logging/prefix_logger.h"

#include <QCoro/QCoroTask>

#include <QString>

Logger &kioskLogger();

// The untagged writer over the "Kiosk" logger.
LoggingAdapter &logger();

PrefixLogger getPrefixLogger(const QString &prefix);

// Sets the threshold of all logging from the configured debugLevel.
void setLogLevel(int debugLevel);

// Sets the level, attaches the file output "<getLogPath()>/kiosk.log" and,
// unless silent, a console output on standard output. Called once at start-up.
void setupLoggingToFile(int debugLevel, bool silent);

// The log folder, the user's own (userLogFolder()): on Windows
// %LOCALAPPDATA%\Zephrin\logs; elsewhere $XDG_STATE_HOME/Zephrin (default
// ~/.local/state/Zephrin). Possibly empty.
QString getLogPath();

// Flushes and closes every attached file output, one after the other.
QCoro::Task<> quitLogging();

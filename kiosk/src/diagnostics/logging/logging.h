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

// Sets the level, attaches the file output "<folder>/kiosk.log" (the folder
// is made when missing; empty: no file) and, unless silent, a console output
// on standard output. Called once at start-up.
void setupLoggingToFile(int debugLevel, bool silent, const QString &folder);

// Flushes and closes every attached file output, one after the other.
QCoro::Task<> quitLogging();

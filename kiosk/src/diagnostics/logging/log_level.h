#pragma once

#include <QString>

// Levels of the "Kiosk" logger; a record passes when its value is at least
// the current level's value.
enum class LogLevel : int {
    All = 0,
    Finest = 300,
    Fine = 500,
    Info = 800,
    Warning = 900,
    Severe = 1000,
};

QString logLevelName(LogLevel level);

// Maps the configured debugLevel to the threshold of all logging.
LogLevel logLevelForDebugLevel(int debugLevel);

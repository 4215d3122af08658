/*
 * Stamps each message with local time and passes it to the console, the log file and, for
 * warnings, the event log. The folder and the event source are set up on first use and the outcome
 * is kept for the life of the object.
 */
#include "launcher_log.h"

#include <cstdio>

namespace zp::launcher {

namespace {

std::string timeStamped(const LocalTime &time, const std::string &message)
{
    // The stamp takes 20 characters for a four-digit year, as in "2025-01-02 03:04:05 ", plus the
    // terminator.
    char stamp[32];
    std::snprintf(stamp, sizeof(stamp), "%04d-%02d-%02d %02d:%02d:%02d ", time.year, time.month, time.day,
                  time.hour, time.minute, time.second);
    return stamp + message;
}

} // namespace

LauncherLog::LauncherLog(LauncherSystem &system, const LauncherOptions &options)
    : _system(system), _options(options)
{
}

void LauncherLog::info(const std::string &message)
{
    writeLine(message);
}

void LauncherLog::warning(const std::string &message)
{
    writeLine(message);
    sendEvent(message);
}

std::string LauncherLog::freshLogFolder()
{
    return _system.logFolder(_options.logFolder);
}

void LauncherLog::writeLine(const std::string &message)
{
    const std::string line = timeStamped(_system.localTime(), message);
    if (_options.console) {
        _system.writeConsoleLine(line);
    }
    writeToFile(line + "\r\n");
}

void LauncherLog::writeToFile(const std::string &line)
{
    // An empty result is remembered too, so without a folder this object writes no file at all.
    if (!_fileFolder) {
        _fileFolder = freshLogFolder();
    }
    if (_fileFolder->empty()) {
        return;
    }
    const std::string path = *_fileFolder + "\\" + _options.serviceName + ".log";
    const auto size = _system.fileSize(path);
    // The size is tested before appending, so the file can pass the limit by one line before it
    // moves to ".1".
    if (size && *size > rotationSize) {
        _system.replaceFile(path, path + ".1");
    }
    _system.appendToFile(path, line);
}

void LauncherLog::sendEvent(const std::string &message)
{
    // The same warning twice in a row reaches the event log once.
    if (message == _lastEventText) {
        return;
    }
    _lastEventText = message;
    if (!_eventSourceTried) {
        // Set before registering, so a failed registration is not tried again for each warning.
        _eventSourceTried = true;
        _eventSourceReady = _system.registerEventSource(_options.serviceName);
    }
    if (_eventSourceReady) {
        _system.reportWarningEvent(message);
    }
}

} // namespace zp::launcher

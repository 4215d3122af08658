#pragma once

#include "launcher_options.h"
#include "launcher_system.h"

#include <optional>
#include <string>

namespace zp::launcher {

// The launcher's log: each line goes to the log file (rotated at 1 MiB),
// to standard output in console mode, and warnings to the event log.
class LauncherLog {
public:
    static constexpr std::uint64_t rotationSize = 1048576;

    LauncherLog(LauncherSystem &system, const LauncherOptions &options);

    void info(const std::string &message);
    void warning(const std::string &message);

    // The log folder computed afresh (empty when no safe folder exists).
    std::string freshLogFolder();

private:
    void writeLine(const std::string &message);
    void writeToFile(const std::string &line);
    void sendEvent(const std::string &message);

    LauncherSystem &_system;
    const LauncherOptions &_options;
    std::optional<std::string> _fileFolder;
    bool _eventSourceTried = false;
    bool _eventSourceReady = false;
    std::string _lastEventText;
};

} // namespace zp::launcher

#pragma once

#include "diagnostics/logging/log_output.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// A named logger with one threshold and a list of outputs. Records below the
// threshold, and every record while no output is attached, are dropped.
class Logger {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    explicit Logger(QString name);

    const QString &name() const { return m_name; }

    LogLevel level() const { return m_level; }
    void setLevel(LogLevel level) { m_level = level; }
    bool isLoggable(LogLevel level) const;

    void attach(std::shared_ptr<LogOutput> output);
    void detach(const std::shared_ptr<LogOutput> &output);
    const std::vector<std::shared_ptr<LogOutput>> &outputs() const { return m_outputs; }

    void log(LogLevel level, const QString &message, const std::optional<LogError> &error = std::nullopt);

    void setClock(Clock clock) { m_clock = std::move(clock); }

    // Name of the execution context that logs: "main" on the event loop's
    // thread, the thread's object name elsewhere.
    static QString currentContextName();

private:
    QString m_name;
    LogLevel m_level = LogLevel::Info;
    std::vector<std::shared_ptr<LogOutput>> m_outputs;
    Clock m_clock;
};

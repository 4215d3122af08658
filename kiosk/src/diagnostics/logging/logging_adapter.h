/*
 * Presents a Logger through the LogWriter interface, keeping no state but a reference to it, so
 * level and output changes on that logger take effect at once.
 */
#pragma once

#include "diagnostics/logging/log_writer.h"
#include "diagnostics/logging/logger.h"

// Passes each call on to a Logger at the operation's level.
class LoggingAdapter : public LogWriter {
public:
    explicit LoggingAdapter(Logger &logger);

    using LogWriter::e;
    using LogWriter::w;

    void v(const QString &message) override;
    void d(const QString &message) override;
    void i(const QString &message) override;
    void w(const QString &message, const std::optional<LogError> &error = std::nullopt) override;
    void e(const QString &message, const std::optional<LogError> &error = std::nullopt) override;

    Logger &target() const { return m_logger; }

private:
    // Not owned: the logger must outlive this adapter.
    Logger &m_logger;
};

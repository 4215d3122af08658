#pragma once

#include "diagnostics/logging/logging_adapter.h"

// Puts a tag such as "[config] " in front of every message.
class PrefixLogger : public LogWriter {
public:
    PrefixLogger(LoggingAdapter &adapter, QString prefix);

    using LogWriter::e;
    using LogWriter::w;

    void v(const QString &message) override;
    void d(const QString &message) override;
    void i(const QString &message) override;
    void w(const QString &message, const std::optional<LogError> &error = std::nullopt) override;
    void e(const QString &message, const std::optional<LogError> &error = std::nullopt) override;

    const QString &prefix() const { return m_prefix; }

    // Whether a line at `level` would be written; callers skip building costly
    // lines that would be dropped.
    bool writes(LogLevel level) const;

private:
    LoggingAdapter &m_adapter;
    QString m_prefix;
};

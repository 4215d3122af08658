/*
 * Declares a logging interface whose implementations receive errors only as LogError values, since
 * the exception overloads convert first and then forward to the virtual methods.
 */
#pragma once

#include "diagnostics/logging/log_error.h"

#include <QString>

#include <optional>

// What every kiosk component logs through.
class LogWriter {
public:
    virtual ~LogWriter() = default;

    virtual void v(const QString &message) = 0;
    virtual void d(const QString &message) = 0;
    virtual void i(const QString &message) = 0;
    virtual void w(const QString &message, const std::optional<LogError> &error = std::nullopt) = 0;
    virtual void e(const QString &message, const std::optional<LogError> &error = std::nullopt) = 0;

    // Overriding w or e in a derived class hides these overloads for calls through that class,
    // unless it adds using-declarations.
    void w(const QString &message, const std::exception &error) { w(message, LogError::fromException(error)); }
    void e(const QString &message, const std::exception &error) { e(message, LogError::fromException(error)); }
};

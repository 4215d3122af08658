/*
 * Maps each one-letter operation to one fixed level and forwards the message unchanged; the
 * wrapped logger alone decides whether it is dropped.
 */
#include "diagnostics/logging/logging_adapter.h"

LoggingAdapter::LoggingAdapter(Logger &logger)
    : m_logger(logger)
{
}

void LoggingAdapter::v(const QString &message)
{
    m_logger.log(LogLevel::Finest, message);
}

void LoggingAdapter::d(const QString &message)
{
    m_logger.log(LogLevel::Fine, message);
}

void LoggingAdapter::i(const QString &message)
{
    m_logger.log(LogLevel::Info, message);
}

void LoggingAdapter::w(const QString &message, const std::optional<LogError> &error)
{
    // Only warnings and severe messages can carry an error here.
    m_logger.log(LogLevel::Warning, message, error);
}

void LoggingAdapter::e(const QString &message, const std::optional<LogError> &error)
{
    m_logger.log(LogLevel::Severe, message, error);
}

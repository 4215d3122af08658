/*
 * Tests whether a line would be written before joining prefix and message, then passes the joined
 * text to the adapter, whose logger makes the same test again. A dropped line therefore costs no
 * string building here.
 */
#include "diagnostics/logging/prefix_logger.h"

PrefixLogger::PrefixLogger(LoggingAdapter &adapter, QString prefix)
    : m_adapter(adapter)
    , m_prefix(std::move(prefix))
{
}

bool PrefixLogger::writes(LogLevel level) const
{
    const Logger &target = m_adapter.target();
    // Must match the drop condition in Logger::log; a stricter test here would lose lines that the
    // logger would write.
    return target.isLoggable(level) && !target.outputs().empty();
}

void PrefixLogger::v(const QString &message)
{
    if (writes(LogLevel::Finest)) {
        m_adapter.v(m_prefix + message);
    }
}

void PrefixLogger::d(const QString &message)
{
    if (writes(LogLevel::Fine)) {
        m_adapter.d(m_prefix + message);
    }
}

void PrefixLogger::i(const QString &message)
{
    if (writes(LogLevel::Info)) {
        m_adapter.i(m_prefix + message);
    }
}

void PrefixLogger::w(const QString &message, const std::optional<LogError> &error)
{
    if (writes(LogLevel::Warning)) {
        m_adapter.w(m_prefix + message, error);
    }
}

void PrefixLogger::e(const QString &message, const std::optional<LogError> &error)
{
    if (writes(LogLevel::Severe)) {
        m_adapter.e(m_prefix + message, error);
    }
}

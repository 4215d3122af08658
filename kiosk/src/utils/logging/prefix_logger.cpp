/*
 * Puts a fixed prefix before each message and hands it to the logging adapter. Every method first
 * asks writes() about its own level, so the level named there has to match the one the adapter
 * logs at; otherwise messages would be lost or joined for nothing.
 */
#include "utils/logging/prefix_logger.h"

namespace {

// Whether the adapter's logger would write a record at `level`: a message it
// would drop is not copied behind the prefix.
bool writes(const LoggingAdapter &adapter, LogLevel level)
{
    const Logger &target = adapter.target();
    // Asked anew on each call, so a changed level or a newly attached output counts for prefix
    // loggers that already exist.
    return target.isLoggable(level) && !target.outputs().empty();
}

} // namespace

PrefixLogger::PrefixLogger(LoggingAdapter &adapter, QString prefix)
    : m_adapter(adapter)
    , m_prefix(std::move(prefix))
{
}

void PrefixLogger::v(const QString &message)
{
    if (writes(m_adapter, LogLevel::Finest)) {
        m_adapter.v(m_prefix + message);
    }
}

void PrefixLogger::d(const QString &message)
{
    if (writes(m_adapter, LogLevel::Fine)) {
        m_adapter.d(m_prefix + message);
    }
}

void PrefixLogger::i(const QString &message)
{
    if (writes(m_adapter, LogLevel::Info)) {
        m_adapter.i(m_prefix + message);
    }
}

void PrefixLogger::w(const QString &message, const std::optional<LogError> &error)
{
    if (writes(m_adapter, LogLevel::Warning)) {
        m_adapter.w(m_prefix + message, error);
    }
}

void PrefixLogger::e(const QString &message, const std::optional<LogError> &error)
{
    if (writes(m_adapter, LogLevel::Severe)) {
        m_adapter.e(m_prefix + message, error);
    }
}

#include "utils/logging/prefix_logger.h"

PrefixLogger::PrefixLogger(LoggingAdapter &adapter, QString prefix)
    : m_adapter(adapter)
    , m_prefix(std::move(prefix))
{
}

void PrefixLogger::v(const QString &message)
{
    m_adapter.v(m_prefix + message);
}

void PrefixLogger::d(const QString &message)
{
    m_adapter.d(m_prefix + message);
}

void PrefixLogger::i(const QString &message)
{
    m_adapter.i(m_prefix + message);
}

void PrefixLogger::w(const QString &message, const std::optional<LogError> &error)
{
    m_adapter.w(m_prefix + message, error);
}

void PrefixLogger::e(const QString &message, const std::optional<LogError> &error)
{
    m_adapter.e(m_prefix + message, error);
}

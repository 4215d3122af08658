/*
 * Keeps the message a second time as UTF-8, so that the pointer from what stays valid while the
 * exception lives.
 */
#include "diagnostics/logging/kiosk_exception.h"

KioskException::KioskException(QString message, std::shared_ptr<const std::exception> cause)
    : m_message(std::move(message))
    , m_cause(std::move(cause))
    , m_what(m_message.toUtf8())
{
}

QString KioskException::toString() const
{
    return typeName() + QStringLiteral(": ") + m_message;
}

const char *KioskException::what() const noexcept
{
    return m_what.constData();
}

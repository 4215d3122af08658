#pragma once

#include "diagnostics/logging/kiosk_exception.h"

// A system error reported by the registry, other than a missing value.
class WindowsException : public KioskException {
public:
    WindowsException(long code, QString message)
        : KioskException(std::move(message))
        , m_code(code)
    {
    }

    QString typeName() const override { return QStringLiteral("WindowsException"); }
    long code() const { return m_code; }

private:
    long m_code;
};

#pragma once

#include "diagnostics/logging/kiosk_exception.h"

// A configuration source that cannot be opened or read as a whole. Its text
// form is "ConfigReaderException: " followed by the message.
class ConfigReaderException : public KioskException {
public:
    using KioskException::KioskException;
    QString typeName() const override { return QStringLiteral("ConfigReaderException"); }
};

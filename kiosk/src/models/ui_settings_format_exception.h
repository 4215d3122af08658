#pragma once

#include "diagnostics/logging/kiosk_exception.h"

// A UI settings file whose content is not the expected JSON.
class UiSettingsFormatException : public KioskException {
public:
    using KioskException::KioskException;
    QString typeName() const override { return QStringLiteral("FormatException"); }
};

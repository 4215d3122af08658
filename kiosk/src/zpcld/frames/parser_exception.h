#pragma once

#include "diagnostics/logging/kiosk_exception.h"

// A frame or payload of the daemon stream that could not be read.
class ParserException : public KioskException {
public:
    using KioskException::KioskException;
    QString typeName() const override { return QStringLiteral("ParserException"); }
};

// The payload is not a JSON object, or the frame cannot be read at all.
class InvalidMessage : public ParserException {
public:
    using ParserException::ParserException;
    QString typeName() const override { return QStringLiteral("InvalidMessage"); }
};

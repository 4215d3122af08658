#pragma once

#include "diagnostics/logging/kiosk_exception.h"

#include <QCoro/QCoroTask>

#include <QString>

// A host call that failed.
class PlatformException : public KioskException {
public:
    using KioskException::KioskException;
    QString typeName() const override { return QStringLiteral("PlatformException"); }
};

// The window host's "kiosk2/native" calls the daemon link needs.
class KioskPlatformService {
public:
    virtual ~KioskPlatformService() = default;

    // The signed-in desktop user's name; a failure aborts the caller.
    virtual QCoro::Task<QString> getLoggedInUserName() = 0;
};

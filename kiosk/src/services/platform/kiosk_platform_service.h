#pragma once

#include <QCoro/QCoroTask>

#include <QString>

// The window host's "kiosk2/native" calls the daemon link needs.
class KioskPlatformService {
public:
    virtual ~KioskPlatformService() = default;

    // The signed-in desktop user's name; a failure aborts the caller.
    virtual QCoro::Task<QString> getLoggedInUserName() = 0;
};

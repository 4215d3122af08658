#pragma once

#include "services/platform/kiosk_platform_service.h"

// The signed-in Windows user: the account the kiosk runs as.
class WindowsPlatformService : public KioskPlatformService {
public:
    QCoro::Task<QString> getLoggedInUserName() override;
};

#pragma once

#include "services/platform/kiosk_platform_service.h"

// The signed-in user of this session: the account the kiosk runs as.
class LinuxPlatformService : public KioskPlatformService {
public:
    QCoro::Task<QString> getLoggedInUserName() override;
};

#pragma once

#include "services/platform/location_service.h"

// The location service of a build without a position source: every request
// answers that the location service is off. The Windows build has no
// position source yet (the system's geolocation is reached through WinRT,
// which this toolchain does not build against).
class NoPositionSourceLocationService : public LocationService {
public:
    QCoro::Task<KioskLocation> getCurrentPosition() override
    {
        throw NoGeolocationService(QStringLiteral("This computer offers the kiosk no position source"));
        co_return {};
    }
};

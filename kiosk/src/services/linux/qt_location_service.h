#pragma once

#include "services/platform/location_service.h"

#include <chrono>

// One position fix from Qt Positioning's default source.
class QtLocationService : public LocationService {
public:
    explicit QtLocationService(std::chrono::milliseconds timeout = std::chrono::seconds(30));

    QCoro::Task<KioskLocation> getCurrentPosition() override;

private:
    std::chrono::milliseconds m_timeout;
};

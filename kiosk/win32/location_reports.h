#pragma once

// The computer's position from the Windows Location API (ILocation,
// latitude/longitude reports), on the calling thread's COM apartment.

#include "services/platform/position_provider.h"

#include <memory>

class LocationReports : public PositionProvider {
public:
    LocationReports();
    ~LocationReports() override;

    LocationReports(const LocationReports &) = delete;
    LocationReports &operator=(const LocationReports &) = delete;

    PositionStatus start() override;
    PositionStatus status() override;
    std::optional<PositionFix> fix() override;

private:
    struct Session;
    std::unique_ptr<Session> m_session;
};

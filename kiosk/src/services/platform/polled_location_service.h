#pragma once

#include "services/platform/location_service.h"
#include "services/platform/position_provider.h"

#include <chrono>
#include <functional>
#include <memory>

// A LocationService over a system service that is asked, not heard: each
// request opens the service, asks once for access, then reads its status
// every poll interval until a position, a refusal or the time-out.
//   no service, no provider          NoGeolocationService
//   access refused                   NoGeolocationPermission
//   no position, time-out            GeolocationFailure
class PolledLocationService : public LocationService {
public:
    using ProviderFactory = std::function<std::unique_ptr<PositionProvider>()>;

    explicit PolledLocationService(ProviderFactory createProvider,
                                   std::chrono::milliseconds timeout = std::chrono::seconds(30),
                                   std::chrono::milliseconds pollInterval = std::chrono::milliseconds(250));

    QCoro::Task<KioskLocation> getCurrentPosition() override;

private:
    ProviderFactory m_createProvider;
    std::chrono::milliseconds m_timeout;
    std::chrono::milliseconds m_pollInterval;
};

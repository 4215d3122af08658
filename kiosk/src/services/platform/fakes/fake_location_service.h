/*
 * Answers with a preset position; failure runs first, and if it returns without throwing, the
 * position is still delivered. The answer is a copy, so location survives repeated calls.
 */
#pragma once

#include "services/platform/location_service.h"

#include <functional>
#include <utility>
#include <optional>

class FakeLocationService : public LocationService {
public:
    KioskLocation location;
    // When set, getCurrentPosition throws what it makes.
    std::function<void()> failure;

    QCoro::Task<KioskLocation> getCurrentPosition() override
    {
        if (failure) {
            failure();
        }
        co_return std::as_const(location);
    }
};

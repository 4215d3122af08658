#pragma once

#include "services/platform/position_provider.h"

// What a position request answers for a status of the system's service.
enum class PositionAnswer {
    serviceOff,      // NoGeolocationService
    accessDenied,    // NoGeolocationPermission
    noPosition,      // GeolocationFailure
    waitForPosition, // ask again, until the request's time-out
    readPosition,    // read the fix
};

PositionAnswer answerForStatus(PositionStatus status);

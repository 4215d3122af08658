#pragma once

// The system's location service seen through a few calls. Plain C++: the
// Windows implementation (win32/location_reports.h) has no Qt, and tests
// script the answers.

#include <optional>

enum class PositionStatus {
    noService,    // the computer has no location service to ask
    notSupported, // the service runs but no provider gives positions
    accessDenied, // the user or the system refused access
    failed,       // the providers cannot give a position now
    starting,     // no position yet
    running,      // positions are available
};

struct PositionFix {
    double latitude = 0;
    double longitude = 0;
    double altitude = 0;
    double accuracy = 0;         // metres, 0 when unknown
    double altitudeAccuracy = 0; // metres, 0 when unknown
};

class PositionProvider {
public:
    virtual ~PositionProvider() = default;

    // Opens the service at best accuracy and asks once for access; the
    // status after that.
    virtual PositionStatus start() = 0;
    virtual PositionStatus status() = 0;
    // The newest position, when the service has one.
    virtual std::optional<PositionFix> fix() = 0;
};

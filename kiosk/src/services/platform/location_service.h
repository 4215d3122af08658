#pragma once

#include "diagnostics/logging/kiosk_exception.h"

#include <QCoro/QCoroTask>

#include <QString>

// One position fix.
struct KioskLocation {
    QString timestamp; // call time, UTC, ISO 8601
    double latitude = 0;
    double longitude = 0;
    double altitude = 0;
    double accuracy = 0;
    double altitudeAccuracy = 0;
    double speed = 0;
    double heading = 0;
};

class GeolocationFailure : public KioskException {
public:
    using KioskException::KioskException;
    QString typeName() const override { return QStringLiteral("GeolocationFailure"); }
};

// The computer's location service is switched off.
class NoGeolocationService : public GeolocationFailure {
public:
    using GeolocationFailure::GeolocationFailure;
    QString typeName() const override { return QStringLiteral("NoGeolocationService"); }
};

// Location access still denied after one request.
class NoGeolocationPermission : public GeolocationFailure {
public:
    using GeolocationFailure::GeolocationFailure;
    QString typeName() const override { return QStringLiteral("NoGeolocationPermission"); }
};

class LocationService {
public:
    virtual ~LocationService() = default;

    // One fix at best accuracy.
    virtual QCoro::Task<KioskLocation> getCurrentPosition() = 0;
};

/*
 * Turns the signal-based Qt position source into one awaitable call that yields a single fix or
 * throws. The source's two signals store their result in locals of the coroutine and restart a
 * shared timer, and the coroutine sleeps on that timer. After waking, a stored error wins over a
 * fix, and having neither counts as a time-out.
 */
#include "services/linux/qt_location_service.h"

#include <QCoro/QCoroTimer>

#include <QDateTime>
#include <QGeoPositionInfoSource>
#include <QTimer>

#include <memory>

QtLocationService::QtLocationService(std::chrono::milliseconds timeout)
    : m_timeout(timeout)
{
}

QCoro::Task<KioskLocation> QtLocationService::getCurrentPosition()
{
    const QString callTime = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    // The source lives only for this call, so each call asks for a fresh fix and shares no state
    // with another.
    std::unique_ptr<QGeoPositionInfoSource> source(QGeoPositionInfoSource::createDefaultSource(nullptr));
    if (!source) {
        throw NoGeolocationService(QStringLiteral("No position source on this computer"));
    }
    source->setPreferredPositioningMethods(QGeoPositionInfoSource::AllPositioningMethods);

    // One timer ends the wait: at the time-out, or at once after a fix or an error.
    QTimer done;
    done.setSingleShot(true);
    QGeoPositionInfo fix;
    std::optional<QGeoPositionInfoSource::Error> failure;
    // The lambdas write to locals by reference, which stay alive in the coroutine's frame while it
    // is suspended.
    QObject::connect(source.get(), &QGeoPositionInfoSource::positionUpdated, &done,
                     [&fix, &done](const QGeoPositionInfo &info) {
                         fix = info;
                         done.start(0);
                     });
    QObject::connect(source.get(), &QGeoPositionInfoSource::errorOccurred, &done,
                     [&failure, &done](QGeoPositionInfoSource::Error error) {
                         failure = error;
                         done.start(0);
                     });
    // Started before the request, with the same limit, so the wait ends even if the source never
    // reports anything.
    done.start(m_timeout);
    source->requestUpdate(static_cast<int>(m_timeout.count()));
    co_await done;
    if (!fix.isValid() && !failure) {
        failure = QGeoPositionInfoSource::UpdateTimeoutError;
    }
    if (failure) {
        switch (*failure) {
        case QGeoPositionInfoSource::AccessError:
            throw NoGeolocationPermission(QStringLiteral("Location access denied"));
        case QGeoPositionInfoSource::ClosedError:
            throw NoGeolocationService(QStringLiteral("The location service is switched off"));
        default:
            throw GeolocationFailure(QStringLiteral("No position: error %1").arg(int(*failure)));
        }
    }

    // A missing attribute becomes 0.0, because Qt would otherwise return NaN for it; a reader
    // cannot tell such a 0 from a measured one.
    const auto attribute = [&fix](QGeoPositionInfo::Attribute which) {
        return fix.hasAttribute(which) ? fix.attribute(which) : 0.0;
    };
    KioskLocation location;
    location.timestamp = callTime;
    location.latitude = fix.coordinate().latitude();
    location.longitude = fix.coordinate().longitude();
    location.altitude = fix.coordinate().type() == QGeoCoordinate::Coordinate3D ? fix.coordinate().altitude() : 0.0;
    location.accuracy = attribute(QGeoPositionInfo::HorizontalAccuracy);
    location.altitudeAccuracy = attribute(QGeoPositionInfo::VerticalAccuracy);
    location.speed = attribute(QGeoPositionInfo::GroundSpeed);
    location.heading = attribute(QGeoPositionInfo::Direction);
    co_return location;
}

/*
 * Turns a status that has to be polled into one awaited position. Each request makes its own
 * provider, maps the status through answerForStatus, then throws, returns the fix, or sleeps one
 * interval and asks again. The provider belongs to the coroutine and goes when the request ends.
 */
#include "services/platform/polled_location_service.h"

#include "services/platform/position_status_answer.h"

#include <QCoro/QCoroTimer>

#include <QDateTime>
#include <QTimer>

#include <algorithm>
#include <cstdint>

// An interval below 1 ms, zero included, becomes 1 ms, since getCurrentPosition divides by it.
PolledLocationService::PolledLocationService(ProviderFactory createProvider, std::chrono::milliseconds timeout,
                                             std::chrono::milliseconds pollInterval)
    : m_createProvider(std::move(createProvider))
    , m_timeout(timeout)
    , m_pollInterval(std::max(pollInterval, std::chrono::milliseconds(1)))
{
}

QCoro::Task<KioskLocation> PolledLocationService::getCurrentPosition()
{
    const QString callTime = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    // Counted polls rather than a clock: the time-out is the number of
    // intervals waited, whatever the machine's speed.
    const std::chrono::milliseconds pollInterval = m_pollInterval;
    // Copied like the interval, so that after a wait the loop works on locals alone and no longer
    // reads members.
    const std::chrono::milliseconds timeout = m_timeout;
    // Whole intervals: 30000 / 250 gives 120 waits, and 600 / 250 gives 2, so that request fails
    // after about 500 ms.
    const std::int64_t polls = timeout / pollInterval;
    const std::unique_ptr<PositionProvider> provider = m_createProvider();
    // A missing provider counts as noService, which throws below, so provider is not null where
    // fix() and status() are called.
    PositionStatus status = provider ? provider->start() : PositionStatus::noService;
    for (std::int64_t poll = 0;; ++poll) {
        std::optional<PositionFix> fix;
        switch (answerForStatus(status)) {
        case PositionAnswer::serviceOff:
            throw NoGeolocationService(QStringLiteral("The location service is switched off"));
        case PositionAnswer::accessDenied:
            throw NoGeolocationPermission(QStringLiteral("Location access denied"));
        case PositionAnswer::noPosition:
            throw GeolocationFailure(QStringLiteral("The location service has no position"));
        case PositionAnswer::readPosition:
            // May be empty although the status is running; the request then waits as it does for
            // starting.
            fix = provider->fix();
            break;
        case PositionAnswer::waitForPosition:
            break;
        }
        if (fix) {
            KioskLocation location;
            location.timestamp = callTime;
            location.latitude = fix->latitude;
            location.longitude = fix->longitude;
            location.altitude = fix->altitude;
            location.accuracy = fix->accuracy;
            location.altitudeAccuracy = fix->altitudeAccuracy;
            co_return location;
        }
        if (poll >= polls) {
            throw GeolocationFailure(QStringLiteral("No position within %1 ms").arg(timeout.count()));
        }
        QTimer interval;
        interval.setSingleShot(true);
        interval.start(pollInterval);
        co_await interval;
        status = provider->status();
    }
}

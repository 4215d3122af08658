#pragma once

#include "diagnostics/logging/prefix_logger.h"

#include <functional>

// Application-usage reporting over the host channel "kiosk2/appUsage". The
// host on this platform takes no reports: the service holds its predicate
// (user data collection allowed) and sends nothing.
class AppUsageService {
public:
    virtual ~AppUsageService() = default;
    virtual bool isUserDataCollectionAllowed() const = 0;
};

class MacosAppUsageService : public AppUsageService {
public:
    using Predicate = std::function<bool()>;

    explicit MacosAppUsageService(Predicate userDataCollectionAllowed);

    bool isUserDataCollectionAllowed() const override;
    const QString &channel() const { return m_channel; }

private:
    Predicate m_userDataCollectionAllowed;
    PrefixLogger m_log;
    QString m_channel = QStringLiteral("kiosk2/appUsage");
};

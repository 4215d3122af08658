/*
 * Offers the information page's data to QML as properties computed from three optionals: device,
 * organisation and app version. Until an optional is filled, the strings and lists taken from it
 * are empty. The data properties share one notifier, so an arrival or a language switch makes the
 * page read them all again. The services have to be set before start(), which sets the timer and
 * the fetches going.
 */
#pragma once

#include "diagnostics/logging/prefix_logger.h"
#include "models/desktop_information_model.h"
#include "models/information_screen_model.h"
#include "screens/screen_services.h"
#include "services/package_info_service.h"
#include "zpcld/link/cancel_token.h"
#include "zpcld/link/server_update.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The information page: the device information refreshed every 2 seconds
// (each tick cancels the fetches in flight), the organisation fetched once
// and again on catalogue updates until it arrives, the loading, loaded and
// failed states, and the rows of its tables.
class DesktopInformationScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ScreenServices *services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(int refreshInterval READ refreshInterval WRITE setRefreshInterval NOTIFY servicesChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(QVariantList deviceRows READ deviceRows NOTIFY changed)
    Q_PROPERTY(QVariantList serverRows READ serverRows NOTIFY changed)
    Q_PROPERTY(bool companyEmpty READ companyEmpty NOTIFY changed)
    Q_PROPERTY(QString organizationName READ organizationName NOTIFY changed)
    Q_PROPERTY(QString organizationShortName READ organizationShortName NOTIFY changed)
    Q_PROPERTY(QString organizationAddress READ organizationAddress NOTIFY changed)
    Q_PROPERTY(QString organizationPhone READ organizationPhone NOTIFY changed)
    Q_PROPERTY(QString organizationEmail READ organizationEmail NOTIFY changed)
    Q_PROPERTY(QStringList boosters READ boosters NOTIFY changed)
    Q_PROPERTY(QString appVersion READ appVersion NOTIFY changed)
    Q_PROPERTY(QString buildNumber READ buildNumber NOTIFY changed)
    Q_PROPERTY(QString clientVersion READ clientVersion NOTIFY changed)

public:
    // In milliseconds, the unit QTimer takes.
    static constexpr int defaultRefreshInterval = 2000;
    static const QString privacyPolicyUrl;

    explicit DesktopInformationScreenState(QObject *parent = nullptr);
    ~DesktopInformationScreenState() override;

    ScreenServices *services() const { return m_services; }
    void setServices(ScreenServices *services);
    int refreshInterval() const { return m_refreshInterval; }
    void setRefreshInterval(int milliseconds);

    // Creation: the company fetch, the update subscription and the refresh
    // timer. Only the first call counts.
    Q_INVOKABLE void start();

    Q_INVOKABLE void back();
    Q_INVOKABLE void callPhone();
    Q_INVOKABLE void sendEmail();
    Q_INVOKABLE void openPrivacyPolicy();

    bool loading() const;
    // Can be true together with loading(): when the first device request fails, there is still no
    // device. Data fetched earlier stays in place after a failure.
    bool failed() const { return m_failed; }
    QVariantList deviceRows() const;
    QVariantList serverRows() const;
    // Also true while the organisation has not arrived yet.
    bool companyEmpty() const;
    QString organizationName() const;
    QString organizationShortName() const;
    QString organizationAddress() const { return m_company ? m_company->organizationAddress : QString(); }
    QString organizationPhone() const { return m_company ? m_company->organizationPhone : QString(); }
    QString organizationEmail() const { return m_company ? m_company->organizationEmail : QString(); }
    QStringList boosters() const;
    // Empty until the first tick, because the version is read at the start of the device fetch.
    QString appVersion() const { return m_version ? m_version->version : QString(); }
    QString buildNumber() const { return m_version ? m_version->buildNumber : QString(); }
    // The daemon's version, once the device information arrived.
    QString clientVersion() const { return m_device ? m_device->version : QString(); }

    // The reference stays valid as long as this object, but each successful refresh replaces the
    // content; copy it to keep one state across a return to the event loop.
    const std::optional<DesktopInformationModel> &device() const { return m_device; }
    const std::optional<InformationScreenModel> &company() const { return m_company; }

signals:
    void servicesChanged();
    void changed();
    // Emitted after changed() and on success only, so the new device is already readable.
    void deviceFetched();
    void companyFetched();

private:
    void tick();
    void onUpdate(ServerUpdate update);
    // Takes m_cancelToken when it starts, so tick() must store the new token before calling it.
    QCoro::Task<> fetchDeviceInformation();
    QCoro::Task<> fetchCompanyInformation();
    // Answers whether the failure was handled (everything but foreign errors).
    void handleFailure(const std::exception_ptr &failure);
    QString text(const char *english) const;

    // Turns null when the services are destroyed, hence the null tests before its uses in the
    // getters and actions.
    QPointer<ScreenServices> m_services;
    int m_refreshInterval = defaultRefreshInterval;
    PrefixLogger m_log;
    QTimer m_refreshTimer;
    // Null until the first tick, then replaced on each one.
    CancelTokenPtr m_cancelToken;
    // Keeps a second start() from subscribing to the updates twice, which would run onUpdate()
    // twice for one update.
    bool m_started = false;
    // Set by a server error other than a cancellation or a locked device, cleared by the next
    // success of either fetch.
    bool m_failed = false;
    std::optional<DesktopInformationModel> m_device;
    // While this is set, updates start no further organisation fetch.
    std::optional<InformationScreenModel> m_company;
    std::optional<VersionInfo> m_version;
};

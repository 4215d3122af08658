/*
 * Carries the data behind the modal's QML view and names the routes under which that view is
 * opened. The missing flag is fixed at construction, whereas the three texts come from one
 * organisation record and change together under a single signal.
 */
#pragma once

#include "models/organization_information_model.h"
#include "zpcld/link/server_api.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The locked/missing-device modal's content: for a missing device it reads
// the organisation's lost-mode texts and phone number once.
class LockedDeviceModalState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by the home screen")
    Q_PROPERTY(bool missing READ missing CONSTANT)
    Q_PROPERTY(QString lostModeMessage READ lostModeMessage NOTIFY organizationChanged)
    Q_PROPERTY(QString lostModeFootnote READ lostModeFootnote NOTIFY organizationChanged)
    Q_PROPERTY(QString phone READ phone NOTIFY organizationChanged)

public:
    LockedDeviceModalState(ServerApi &api, bool missing, QObject *parent = nullptr);

    bool missing() const { return m_missing; }
    QString lostModeMessage() const { return m_organization.lostModeMessage; }
    QString lostModeFootnote() const { return m_organization.lostModeFootnote; }
    QString phone() const { return m_organization.phone; }

    // Asks the host to dial the organisation's number.
    Q_INVOKABLE void callPhone();
    // Needed before callPhone() has any effect; until then the opener is empty and the call is
    // ignored.
    void setPhoneOpener(std::function<void(const QString &url)> opener) { m_phoneOpener = std::move(opener); }

signals:
    void organizationChanged();

private:
    QCoro::Task<> readOrganization();

    // Held by reference, so the daemon link must outlive this object.
    ServerApi &m_api;
    bool m_missing;
    // Built from an empty JSON object, so the getters have a record to read before the answer
    // arrives or if the request fails.
    OrganizationInformationModel m_organization = OrganizationInformationModel::fromJson({});
    std::function<void(const QString &)> m_phoneOpener;
};

// LockedDeviceModal compares the current route with both names to recognise its own modals, so
// opening and closing must use these same constants.
inline const QString lockedDeviceModalRoute = QStringLiteral("lockedDeviceModalRoute");
inline const QString missingDeviceModalRoute = QStringLiteral("missingDeviceModalRoute");

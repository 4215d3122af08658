/*
 * Feeds the modal's texts and dials the organisation. Only a missing device starts the request,
 * from the constructor and without waiting for it, so the view first shows the defaults and
 * updates on organizationChanged().
 */
#include "screens/desktop_home/dialogs/locked_device_modal_state.h"

#include "diagnostics/logging/logging.h"
#include "zpcld/server_api_exception.h"

#include <QPointer>
#include <QUrl>

LockedDeviceModalState::LockedDeviceModalState(ServerApi &api, bool missing, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_missing(missing)
{
    if (m_missing) {
        readOrganization();
    }
}

QCoro::Task<> LockedDeviceModalState::readOrganization()
{
    // The dialog may close and delete this object during the request; self is then null and the
    // answer is dropped.
    QPointer<LockedDeviceModalState> self(this);
    try {
        OrganizationInformationModel organization = co_await m_api.getOrganizationInformation();
        if (!self) {
            co_return;
        }
        m_organization = std::move(organization);
        emit organizationChanged();
    } catch (const ServerApiException &error) {
        logger().w(QStringLiteral("Cannot read the organisation information: ") + error.text());
    }
}

void LockedDeviceModalState::callPhone()
{
    // Without an opener or a number the call does nothing; the phone "123" is opened as "tel:123".
    if (m_phoneOpener && !m_organization.phone.isEmpty()) {
        QUrl url;
        url.setScheme(QStringLiteral("tel"));
        url.setPath(m_organization.phone);
        m_phoneOpener(url.toString());
    }
}

/*
 * Turns changes of the restart status into a toast and a modal. A status that newly asks for a
 * restart shows both, and one that no longer does takes both away. The shown flag, the route id
 * and the modal's state object change together in showRebootModal and closeRebootModal, which do
 * nothing when the modal is already in the wanted state.
 */
#include "screens/desktop_home/restart/desktop_reboot_controller.h"

#include "navigation/navigation.h"
#include "services/local_notifications_service.h"
#include "services/running_applications_service.h"
#include "themes/desktop_window_manager.h"
#include "themes/kiosk_app_state.h"
#include "zpcld/link/server_api.h"

#include <QCoreApplication>

#include <utility>

DesktopRebootController::DesktopRebootController(Services services, DesktopRebootModalState::Options modalOptions,
                                                 QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_modalOptions(std::move(modalOptions))
{
    // The modal's route taken away by others (back to the home screen):
    // the modal counts as closed, so that the deadline check reopens it.
    connect(&m_services.navigator, &Navigator::routesChanged, this, [this] {
        // The id is still 0 while push runs, so a route change announced during the push does not
        // count as the modal's removal.
        if (m_rebootModalShown && m_modalRouteId != 0 && !m_services.navigator.contains(m_modalRouteId)) {
            closeRebootModal();
        }
    });
}

void DesktopRebootController::showRebootModal()
{
    if (m_rebootModalShown) {
        return;
    }
    m_rebootModalShown = true;
    m_modalState = new DesktopRebootModalState(m_services.serverApi, m_services.runningApplications,
                                               m_services.windowManager, [this] { closeRebootModal(); },
                                               m_modalOptions, this);
    // The modal asks for the status itself; until that answer it shows the
    // one the home screen has.
    m_modalState->updateRebootStatus(m_currentRebootStatus);
    QVariantMap properties{{QStringLiteral("state"), QVariant::fromValue(m_modalState.data())}};
    if (m_services.appState) {
        properties.insert(QStringLiteral("appState"), QVariant::fromValue(m_services.appState));
    }
    m_modalRouteId = m_services.navigator.push(
        modalRouteName, QUrl(QStringLiteral("qrc:/Kiosk/DesktopRebootModal.qml")), properties, true);
    emit modalShownChanged();
    if (m_services.windowManager) {
        m_services.windowManager->show();
        m_services.windowManager->focus();
    }
}

void DesktopRebootController::closeRebootModal()
{
    if (!m_rebootModalShown) {
        return;
    }
    // Cleared before the route goes: a routesChanged raised by the removal then finds the flag
    // false and the id 0 and does not close a second time.
    m_rebootModalShown = false;
    // Its own route: a dialog opened above the modal stays open.
    m_services.navigator.remove(std::exchange(m_modalRouteId, 0));
    if (m_modalState) {
        // Deleted later because the close can come from the state's own requestClose, which is
        // then still running.
        m_modalState->deleteLater();
        m_modalState = nullptr;
    }
    emit modalShownChanged();
}

void DesktopRebootController::updateRebootStatus(const RebootStatus &status)
{
    const bool wasNeeded = m_currentRebootStatus.shouldReboot == true;
    const bool isNeeded = status.shouldReboot == true;
    // Stored before the modal opens, since showRebootModal hands this status to the new state
    // object.
    m_currentRebootStatus = status;
    // Only a change of the need acts. A repeated "restart needed" neither shows the toast again
    // nor reopens a modal the user closed; an unset shouldReboot counts as not needed.
    if (wasNeeded && !isNeeded) {
        m_services.toasts.cancelNotification(rebootToastId);
        closeRebootModal();
    }
    if (!wasNeeded && isNeeded) {
        m_services.toasts.showNotification(
            rebootToastId, QCoreApplication::translate("Kiosk", QT_TRANSLATE_NOOP("Kiosk", "A system restart is required")),
            QString());
        showRebootModal();
    }
    emit statusChanged();
}

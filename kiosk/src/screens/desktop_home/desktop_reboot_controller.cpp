/*
 * Follows the daemon's restart status and turns its changes into a toast and a modal. start()
 * reads the status once, then subscribes to changes and starts the deadline timer. A restart that
 * becomes necessary opens the modal, one no longer necessary closes it, and the timer opens it
 * again once the deadline has passed. m_rebootModalShown keeps these paths from opening two
 * modals.
 */
#include "screens/desktop_home/desktop_reboot_controller.h"

#include "api/desktop/server_api.h"
#include "services/local_notifications_service.h"
#include "services/running_applications_service.h"
#include "themes/desktop_window_manager.h"
#include "themes/kiosk_app_state.h"
#include "utils/logging/logging.h"
#include "utils/navigation.h"

#include <QCoreApplication>
#include <QDateTime>

DesktopRebootController::DesktopRebootController(Services services, Options options, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_options(std::move(options))
    , m_nowMs(m_options.nowMs ? m_options.nowMs : [] { return QDateTime::currentMSecsSinceEpoch(); })
{
    // The modal shares the controller's clock unless it was given its own, so both judge the
    // deadline by the same time.
    if (!m_options.modal.nowMs) {
        m_options.modal.nowMs = m_nowMs;
    }
    m_deadlineTimer.setInterval(m_options.checkInterval);
    connect(&m_deadlineTimer, &QTimer::timeout, this, &DesktopRebootController::checkDeadline);
}

DesktopRebootController::~DesktopRebootController() = default;

QCoro::Task<> DesktopRebootController::start()
{
    QPointer<DesktopRebootController> self(this);
    try {
        const RebootStatus status = co_await m_services.serverApi.getRebootStatus();
        if (!self) {
            co_return;
        }
        updateRebootStatus(status);
    } catch (const std::exception &error) {
        // A failed call can also end after the controller is gone, so this path needs the same
        // check.
        if (!self) {
            co_return;
        }
        logger().w(QStringLiteral("Failed to get the restart status"), error);
    }
    // Reached after a failed first read as well, so later status changes are still followed.
    connect(&m_services.serverApi, &ServerApi::onReboot, this, &DesktopRebootController::updateRebootStatus);
    m_deadlineTimer.start();
}

void DesktopRebootController::showRebootModal()
{
    if (m_rebootModalShown) {
        return;
    }
    // Set before the push, so that a call made while the navigator is working returns at the check
    // above.
    m_rebootModalShown = true;
    m_modalState = new DesktopRebootModalState(m_services.serverApi, m_services.runningApplications,
                                               m_services.windowManager, [this] { closeRebootModal(); },
                                               m_options.modal, this);
    QVariantMap properties{{QStringLiteral("state"), QVariant::fromValue(m_modalState.data())},
                           {QStringLiteral("runningApplications"),
                            QVariant::fromValue(static_cast<QObject *>(&m_services.runningApplications))}};
    if (m_services.appState) {
        properties.insert(QStringLiteral("appState"), QVariant::fromValue(m_services.appState));
    }
    m_services.navigator.push(modalRouteName, QUrl(QStringLiteral("qrc:/Kiosk/DesktopRebootModal.qml")), properties,
                              true);
    emit modalShownChanged();
    // The window may be hidden or behind others, where the modal would go unseen.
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
    // Cleared before the pop, so that a nested call cannot pop a second route.
    m_rebootModalShown = false;
    m_services.navigator.pop();
    if (m_modalState) {
        // The modal state itself calls this method through its close callback, so deleting it at
        // once would destroy an object whose code is still running.
        m_modalState->deleteLater();
        m_modalState = nullptr;
    }
    emit modalShownChanged();
}

void DesktopRebootController::updateRebootStatus(const RebootStatus &status)
{
    // Only a change acts. From false to true: toast and modal. From true to true: the status is
    // stored, and a modal already closed stays closed until the deadline. From true to false: both
    // are taken away.
    const bool wasNeeded = m_currentRebootStatus.shouldReboot == true;
    const bool isNeeded = status.shouldReboot == true;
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
    m_currentRebootStatus = status;
    emit statusChanged();
}

void DesktopRebootController::checkDeadline()
{
    // Checked on every timeout, so a modal closed after the deadline comes back at the next one.
    if (m_currentRebootStatus.pastDeadline(now()) && !m_rebootModalShown) {
        showRebootModal();
    }
}

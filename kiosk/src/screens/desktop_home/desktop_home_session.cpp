/*
 * Carries out the home screen's session hooks by passing each call to the controller for restarts,
 * notifications or invitations. It keeps no state beyond these controllers and the dialog
 * presenter, and it starts no timers: the home screen decides when a hook is called.
 */
#include "screens/desktop_home/desktop_home_session.h"

#include "diagnostics/logging/logging.h"
#include "themes/desktop_window_manager.h"

#include <QPointer>

// The members are built in the order of their declaration, and m_notifications depends on it: it
// takes m_dialogs by name and its callback uses m_reboot. Both are declared earlier, so they also
// outlive it on destruction.
DesktopHomeSession::DesktopHomeSession(Services services, Hooks hooks, Options options, QObject *parent)
    : QObject(parent)
    , m_dialogs(services.navigator, services.windowManager ? services.windowManager->window() : nullptr,
                services.openUrl, services.appState)
    , m_reboot({services.serverApi, services.toasts, services.runningApplications, services.navigator,
                services.windowManager, services.appState},
               std::move(options.rebootModal))
    , m_notifications(services.serverApi, services.platform, services.toasts, m_dialogs, services.windowManager,
                      {[this] { m_reboot.showRebootModal(); }, std::move(hooks.closeWindowAfterNotification)},
                      std::move(options.now))
    , m_invitations(services.serverApi, services.vppInvites, services.windowManager, options.invitations)
{
}

void DesktopHomeSession::applyRebootStatus(const RebootStatus &status)
{
    m_reboot.updateRebootStatus(status);
}

void DesktopHomeSession::openRestartModal(const RebootStatus &)
{
    // The status argument is ignored; a newer status has to come through applyRebootStatus().
    m_reboot.showRebootModal();
}

bool DesktopHomeSession::isRestartModalShown() const
{
    return m_reboot.rebootModalShown();
}

void DesktopHomeSession::setUpLocalNotifications()
{
    initLocalNotifications();
}

QCoro::Task<> DesktopHomeSession::initLocalNotifications()
{
    // The hook above drops the task, so a failure is caught and logged here. It does not stop the
    // rest of the session.
    try {
        co_await m_notifications.initLocalNotifications();
    } catch (const std::exception &error) {
        logger().w(QStringLiteral("Failed to set up local notifications"), error);
    }
}

void DesktopHomeSession::startNotificationUpdate()
{
    m_notifications.startUpdateUserNotifications();
}

void DesktopHomeSession::checkForInvitations(CancelTokenPtr token, bool showWhenHidden,
                                             std::function<void(const QString &error)> onFetchFailed)
{
    m_invitations.checkForVppInvitations(std::move(token), showWhenHidden, std::move(onFetchFailed));
}

VppInvites *DesktopHomeSession::shownInvitations() const
{
    return m_invitations.isActive() ? &m_invitations.invites() : nullptr;
}

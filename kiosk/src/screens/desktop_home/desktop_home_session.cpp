#include "screens/desktop_home/desktop_home_session.h"

#include "api/desktop/server_api.h"
#include "themes/desktop_window_manager.h"
#include "utils/logging/logging.h"

#include <QPointer>

DesktopHomeSession::DesktopHomeSession(Services services, Hooks hooks, Options options, QObject *parent)
    : QObject(parent)
    , m_serverApi(services.serverApi)
    , m_dialogs(services.navigator, services.windowManager ? services.windowManager->window() : nullptr,
                services.urlOpener, services.appState)
    , m_reboot({services.serverApi, services.toasts, services.runningApplications, services.navigator,
                services.windowManager, services.appState},
               std::move(options.reboot))
    , m_notifications(services.serverApi, services.platform, services.toasts, m_dialogs, services.windowManager,
                      {[this] { m_reboot.showRebootModal(); }, std::move(hooks.closeWindowAfterNotification)},
                      std::move(options.now))
    , m_invitations(services.serverApi, services.vppInvites, services.windowManager,
                    std::move(hooks.onInvitationsFetchFailed), options.invitations)
{
}

QCoro::Task<> DesktopHomeSession::start()
{
    QPointer<DesktopHomeSession> self(this);
    try {
        co_await m_notifications.initLocalNotifications();
    } catch (const std::exception &error) {
        if (!self) {
            co_return;
        }
        logger().w(QStringLiteral("Failed to set up local notifications"), error);
    }
    if (!self) {
        co_return;
    }
    connect(&m_serverApi, &ServerApi::onUpdate, this, &DesktopHomeSession::onUpdate);
    m_notifications.startUpdateUserNotifications();
    co_await m_reboot.start();
}

void DesktopHomeSession::startAfterFirstFrame()
{
    m_invitations.start();
}

void DesktopHomeSession::onUpdate(ServerUpdate update)
{
    if (update != ServerUpdate::appList) {
        m_notifications.startUpdateUserNotifications();
    }
}

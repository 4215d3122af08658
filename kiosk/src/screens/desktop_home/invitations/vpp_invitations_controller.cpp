/*
 * Asks the daemon for invitations and passes the answer to the shared store. Platform, visibility
 * and connection are tested before the request, so a check that cannot succeed ends without an
 * error.
 */
#include "screens/desktop_home/invitations/vpp_invitations_controller.h"

#include "screens/desktop_home/invitations/vpp_invites.h"
#include "themes/desktop_window_manager.h"
#include "zpcld/link/server_api.h"
#include "zpcld/server_api_exception.h"

#include <QPointer>

VppInvitationsController::VppInvitationsController(ServerApi &serverApi, VppInvites &invites,
                                                   DesktopWindowManager *windowManager, Options options,
                                                   QObject *parent)
    : QObject(parent)
    , m_serverApi(serverApi)
    , m_invites(invites)
    , m_windowManager(windowManager)
    , m_platformIsMacOS(options.platformIsMacOS)
{
}

QCoro::Task<> VppInvitationsController::checkForVppInvitations(CancelTokenPtr token, bool forceIfHidden,
                                                               std::function<void(const QString &error)> onFetchFailed)
{
    // Without a window manager only a forced check gets through.
    const bool visible = forceIfHidden || (m_windowManager && m_windowManager->isVisible());
    if (!m_platformIsMacOS || !visible) {
        co_return;
    }
    const auto &state = m_serverApi.controllerState();
    // A missing controller state, a lost link or a device that does not count as enrolled ends the
    // check silently; onFetchFailed is not called.
    if (!state || state->connected != true || !m_serverApi.socketConnected() || !countsAsEnrolled(state)) {
        co_return;
    }
    QPointer<VppInvitationsController> self(this);
    try {
        VppInvitesModel answer = co_await m_serverApi.getVppInvites(token);
        if (self && !(answer == m_invites.model())) {
            m_invites.update(std::move(answer));
        }
    } catch (const ServerApiCancelledException &) {
    } catch (const ServerApiDeviceLockedException &) {
    } catch (const ServerApiException &error) {
        // The callback is a parameter kept in the coroutine's frame, so it can be called even when
        // the controller was destroyed during the request.
        if (onFetchFailed) {
            onFetchFailed(error.text());
        }
    }
}

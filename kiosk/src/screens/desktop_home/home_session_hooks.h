#pragma once

#include "zpcld/link/cancel_token.h"
#include "zpcld/records/reboot_status.h"

#include <functional>

class VppInvites;

// What the home screen asks of the session features (restart modal, user
// notifications, purchased-app invitations). Every method does nothing by
// default; the session code derives from this class and hands its object
// to the home screen state (DesktopHomeScreenState::Services::sessionHooks).
//
// Calls, all on the event loop:
// - applyRebootStatus: each restart status from getRebootStatus and every
//   onReboot event, after the home state stored it as its last status.
// - openRestartModal: the "Restart required" entry was activated, or the
//   one-second check found the last status past its deadline while
//   isRestartModalShown() is false.
// - setUpLocalNotifications: once, during the asynchronous set-up.
// - startNotificationUpdate: once after set-up and for every
//   ServerUpdate::userNotifications event.
// - checkForInvitations: after the first frame (showWhenHidden true) and
//   every 30 seconds with a fresh token; the previous token is cancelled.
//   A check that fails with a daemon error (not a cancellation, not a
//   locked or missing device) calls onFetchFailed once; the home screen
//   logs it and shows its failure panel while it has no filesets.
// - shownInvitations: the invitations store when the top bar shows the
//   invitations button (only where the theme's platform is macOS), else
//   none.
class HomeSessionHooks {
public:
    virtual ~HomeSessionHooks() = default;

    virtual void applyRebootStatus(const RebootStatus &status) { Q_UNUSED(status) }
    virtual void openRestartModal(const RebootStatus &status) { Q_UNUSED(status) }
    virtual bool isRestartModalShown() const { return false; }
    virtual void setUpLocalNotifications() {}
    virtual void startNotificationUpdate() {}
    virtual void checkForInvitations(CancelTokenPtr token, bool showWhenHidden,
                                     std::function<void(const QString &error)> onFetchFailed)
    {
        Q_UNUSED(token)
        Q_UNUSED(showWhenHidden)
        Q_UNUSED(onFetchFailed)
    }
    virtual VppInvites *shownInvitations() const { return nullptr; }
};

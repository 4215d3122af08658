#pragma once

#include "api/desktop/cancel_token.h"
#include "api/desktop/reboot_status.h"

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
class HomeSessionHooks {
public:
    virtual ~HomeSessionHooks() = default;

    virtual void applyRebootStatus(const RebootStatus &status) { Q_UNUSED(status) }
    virtual void openRestartModal(const RebootStatus &status) { Q_UNUSED(status) }
    virtual bool isRestartModalShown() const { return false; }
    virtual void setUpLocalNotifications() {}
    virtual void startNotificationUpdate() {}
    virtual void checkForInvitations(CancelTokenPtr token, bool showWhenHidden)
    {
        Q_UNUSED(token)
        Q_UNUSED(showWhenHidden)
    }
};

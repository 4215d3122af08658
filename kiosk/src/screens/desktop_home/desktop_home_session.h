#pragma once

#include "screens/desktop_home/restart/desktop_reboot_controller.h"
#include "screens/desktop_home/home_session_hooks.h"
#include "screens/desktop_home/notifications/notification_dialog_presenter.h"
#include "screens/desktop_home/notifications/user_notifications_controller.h"
#include "screens/desktop_home/invitations/vpp_invitations_controller.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

class KioskPlatformService;
class VppInvites;

// What the home screen hosts besides the catalogue: the restart modal, user
// notifications and purchased-app invitations. The home screen state calls
// it through its session hooks (timers and subscriptions are the home
// screen's). Lives as long as the home screen.
class DesktopHomeSession : public QObject, public HomeSessionHooks {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the application start")
    Q_PROPERTY(DesktopRebootController *reboot READ reboot CONSTANT)
    Q_PROPERTY(bool invitationsActive READ invitationsActive CONSTANT)

public:
    struct Services {
        ServerApi &serverApi;
        KioskPlatformService &platform;
        LocalNotificationsService &toasts;
        RunningApplicationsService &runningApplications;
        Navigator &navigator;
        VppInvites &vppInvites;
        // Opens the links of notification dialogs.
        std::function<void(const QString &)> openUrl;
        DesktopWindowManager *windowManager = nullptr;
        KioskAppState *appState = nullptr;
    };
    struct Hooks {
        // The fileset list is empty and the home screen still shown.
        std::function<bool()> closeWindowAfterNotification;
    };
    struct Options {
        DesktopRebootModalState::Options rebootModal;
        VppInvitationsController::Options invitations;
        std::function<QDateTime()> now; // default: the system clock
    };

    DesktopHomeSession(Services services, Hooks hooks, Options options, QObject *parent = nullptr);

    DesktopRebootController *reboot() { return &m_reboot; }
    UserNotificationsController &notifications() { return m_notifications; }
    NotificationDialogPresenter &notificationDialogs() { return m_dialogs; }
    VppInvitationsController &invitations() { return m_invitations; }
    bool invitationsActive() const { return m_invitations.isActive(); }

    void applyRebootStatus(const RebootStatus &status) override;
    void openRestartModal(const RebootStatus &status) override;
    bool isRestartModalShown() const override;
    void setUpLocalNotifications() override;
    void startNotificationUpdate() override;
    void checkForInvitations(CancelTokenPtr token, bool showWhenHidden,
                             std::function<void(const QString &error)> onFetchFailed) override;
    VppInvites *shownInvitations() const override;

private:
    QCoro::Task<> initLocalNotifications();

    NotificationDialogPresenter m_dialogs;
    DesktopRebootController m_reboot;
    UserNotificationsController m_notifications;
    VppInvitationsController m_invitations;
};

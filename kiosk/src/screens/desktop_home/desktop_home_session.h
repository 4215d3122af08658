#pragma once

#include "api/desktop/server_update.h"
#include "screens/desktop_home/desktop_reboot_controller.h"
#include "screens/desktop_home/notification_dialog_presenter.h"
#include "screens/desktop_home/user_notifications_controller.h"
#include "screens/desktop_home/vpp_invitations_controller.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

class KioskPlatformService;
class OpenUrlService;
class VppInvites;

// What the home screen hosts besides the catalogue: the restart modal and
// its deadline check, user notifications and purchased-app invitations.
// Created with the home screen and dropped with it.
class DesktopHomeSession : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the home screen")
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
        OpenUrlService *urlOpener = nullptr;
        DesktopWindowManager *windowManager = nullptr;
        KioskAppState *appState = nullptr;
    };
    struct Hooks {
        // The fileset list is empty and the home screen still shown.
        std::function<bool()> closeWindowAfterNotification;
        // An invitation check failed with a daemon error.
        std::function<void()> onInvitationsFetchFailed;
    };
    struct Options {
        DesktopRebootController::Options reboot;
        VppInvitationsController::Options invitations;
        std::function<QDateTime()> now; // default: the system clock
    };

    DesktopHomeSession(Services services, Hooks hooks, Options options, QObject *parent = nullptr);

    DesktopRebootController *reboot() { return &m_reboot; }
    UserNotificationsController &notifications() { return m_notifications; }
    NotificationDialogPresenter &notificationDialogs() { return m_dialogs; }
    VppInvitationsController &invitations() { return m_invitations; }
    bool invitationsActive() const { return m_invitations.isActive(); }

    // Set-up after the UI settings: local notifications, the update stream,
    // the first notification update, the restart status and its deadline
    // check.
    QCoro::Task<> start();
    // After the home screen's first frame: the invitation checks.
    void startAfterFirstFrame();

private:
    void onUpdate(ServerUpdate update);

    ServerApi &m_serverApi;
    NotificationDialogPresenter m_dialogs;
    DesktopRebootController m_reboot;
    UserNotificationsController m_notifications;
    VppInvitationsController m_invitations;
};

#pragma once

#include "diagnostics/logging/prefix_logger.h"
#include "models/notification_model.h"

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QList>
#include <QObject>

#include <functional>
#include <utility>

class DesktopWindowManager;
class KioskPlatformService;
class LocalNotificationsService;
class NotificationDialogs;
class ServerApi;

// The administrator's messages to the signed-in user: fetched from the
// daemon, shown as desktop toasts, opened in a dialog from a clicked toast
// and then acknowledged. Requests for an update that arrive while one runs
// are folded into one further run.
class UserNotificationsController : public QObject {
    Q_OBJECT

public:
    // The toast of the restart modal; never cancelled here.
    static constexpr int rebootToastId = 2147483647;

    struct Hooks {
        std::function<void()> showRebootModal;
        // Whether the window should close after a dialog: the catalogue is
        // empty and the home screen still shown.
        std::function<bool()> closeWindowAfterDialog;
    };
    using Entry = std::pair<qint64, NotificationModel>;

    UserNotificationsController(ServerApi &serverApi, KioskPlatformService &platform,
                                LocalNotificationsService &notifications, NotificationDialogs &dialogs,
                                DesktopWindowManager *windowManager, Hooks hooks,
                                std::function<QDateTime()> now = {}, QObject *parent = nullptr);

    // Reads the acknowledging user and installs the opened-toast handler.
    QCoro::Task<> initLocalNotifications();
    void startUpdateUserNotifications();
    QCoro::Task<> notificationOpened(int messageId);

    const QList<Entry> &notificationsById() const { return m_notificationsById; }
    const QList<qint64> &openNotificationIds() const { return m_openIds; }
    bool updateRunning() const { return m_updateRunning; }
    bool updateRequested() const { return m_updateRequested; }
    const QString &acknowledgingUser() const { return m_acknowledgingUser; }

signals:
    // The update runner went idle.
    void updatesFinished();
    void notificationAcknowledged(qint64 messageId);

private:
    QCoro::Task<> runUpdates();
    QCoro::Task<> updateUserNotifications();
    QCoro::Task<> acknowledge(qint64 messageId);
    void storeNotification(qint64 messageId, const NotificationModel &notification);
    const NotificationModel *findNotification(qint64 messageId) const;
    void removeNotification(qint64 messageId);
    void showAndFocusWindow();

    ServerApi &m_serverApi;
    KioskPlatformService &m_platform;
    LocalNotificationsService &m_toasts;
    NotificationDialogs &m_dialogs;
    DesktopWindowManager *m_windowManager;
    Hooks m_hooks;
    std::function<QDateTime()> m_now;
    PrefixLogger m_log;

    QList<Entry> m_notificationsById; // in insertion order
    QList<qint64> m_openIds;
    bool m_updateRequested = false;
    bool m_updateRunning = false;
    QString m_acknowledgingUser;
};

#pragma once

#include "diagnostics/logging/prefix_logger.h"
#include "services/local_notifications_service.h"
#include "services/native_channel.h"

#include <QDBusConnection>
#include <QHash>
#include <QObject>

#include <optional>

// Toasts through the freedesktop notification service
// (org.freedesktop.Notifications) on the session bus. A click on a toast
// raises "emitNotificationOpened" on the "kiosk2/native" channel with the
// toast's message id; toasts the service reports closed are no longer active.
// Texts are shown as received: when the service reads markup in the body,
// the body is escaped first.
class FreedesktopNotificationsService : public QObject, public LocalNotificationsService {
    Q_OBJECT

public:
    FreedesktopNotificationsService(QDBusConnection bus, NativeChannel &channel, QString appName,
                                    QObject *parent = nullptr);

    void init(OpenedHandler onOpened) override;
    QCoro::Task<> showNotification(int messageId, QString title, QString body) override;
    QCoro::Task<> cancelNotification(int messageId) override;
    QCoro::Task<std::optional<QList<int>>> getActiveNotifications() override;

private slots:
    void onActionInvoked(uint notificationId, const QString &actionKey);
    void onNotificationClosed(uint notificationId, uint reason);

private:
    QCoro::Task<bool> serviceReadsBodyMarkup();

    QDBusConnection m_bus;
    NativeChannel &m_channel;
    QString m_appName;
    PrefixLogger m_log;
    OpenedHandler m_onOpened;
    QHash<int, uint> m_shown; // message id -> notification id of the service
    std::optional<bool> m_bodyMarkup;
};

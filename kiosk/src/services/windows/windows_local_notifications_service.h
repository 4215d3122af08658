#pragma once

#include "diagnostics/logging/prefix_logger.h"
#include "services/local_notifications_service.h"

#include <memory>

class NativeChannel;
class TrayToasts;

// Toasts as balloon notifications of a notification-area icon of their own
// (Windows 10 and 11 show them as toasts). A click on a toast raises
// "emitNotificationOpened" on the "kiosk2/native" channel with its message
// id; a toast that is clicked, times out or is dismissed is no longer active.
class WindowsLocalNotificationsService : public LocalNotificationsService {
public:
    // appName is the icon's tooltip.
    WindowsLocalNotificationsService(NativeChannel &channel, QString appName);
    ~WindowsLocalNotificationsService() override;

    void init(OpenedHandler onOpened) override;
    QCoro::Task<> showNotification(int messageId, QString title, QString body) override;
    QCoro::Task<> cancelNotification(int messageId) override;
    QCoro::Task<std::optional<QList<int>>> getActiveNotifications() override;

    // The toasts themselves, for tests that play the shell's part.
    TrayToasts &toasts() { return *m_toasts; }

private:
    void logFailure(const QString &method, unsigned long error);

    NativeChannel &m_channel;
    PrefixLogger m_log;
    OpenedHandler m_onOpened;
    std::unique_ptr<TrayToasts> m_toasts;
};

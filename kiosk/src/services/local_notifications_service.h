#pragma once

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// Desktop toasts of the kiosk, known by message id.
class LocalNotificationsService {
public:
    using OpenedHandler = std::function<void(int messageId)>;

    virtual ~LocalNotificationsService() = default;

    // Installs the handler called when the user clicks a toast.
    virtual void init(OpenedHandler onOpened) = 0;

    // Failures are logged as "Error when invoking " plus the method name
    // and otherwise ignored.
    virtual QCoro::Task<> showNotification(int messageId, QString title, QString body) = 0;
    virtual QCoro::Task<> cancelNotification(int messageId) = 0;

    // The ids of the kiosk's toasts still shown; none when the host fails.
    virtual QCoro::Task<std::optional<QList<int>>> getActiveNotifications() = 0;
};

#pragma once

#include "models/notification_model.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QPointer>

// Opens the dialog of one user notification and completes when it is
// closed. When the asking screen is gone before the dialog could open,
// nothing is shown.
class NotificationDialogs {
public:
    virtual ~NotificationDialogs() = default;
    virtual QCoro::Task<> showNotification(QPointer<QObject> context, NotificationModel notification) = 0;
};

/*
 * Stands in for the notification service by recording shows and cancels in memory and passing a
 * simulated click to the handler given to init().
 */
#pragma once

#include "services/local_notifications_service.h"

#include <QMap>

// Toasts kept in a map; the test clicks them with open().
class FakeLocalNotificationsService : public LocalNotificationsService {
public:
    QMap<int, std::pair<QString, QString>> shown; // id -> title, body
    QList<int> cancelled;
    QList<int> showCalls;
    // Makes getActiveNotifications() answer nullopt, which differs from the empty list given when
    // nothing is shown.
    bool activeFails = false;
    OpenedHandler handler;

    void init(OpenedHandler onOpened) override { handler = std::move(onOpened); }
    void open(int messageId)
    {
        // Without a handler from init(), a click does nothing.
        if (handler) {
            handler(messageId);
        }
    }
    QCoro::Task<> showNotification(int messageId, QString title, QString body) override
    {
        // Showing an id twice adds two calls here but leaves one entry in the map, with the newer
        // text.
        showCalls.append(messageId);
        shown.insert(messageId, {title, body});
        co_return;
    }
    QCoro::Task<> cancelNotification(int messageId) override
    {
        cancelled.append(messageId);
        shown.remove(messageId);
        co_return;
    }
    QCoro::Task<std::optional<QList<int>>> getActiveNotifications() override
    {
        if (activeFails) {
            co_return std::nullopt;
        }
        co_return shown.keys();
    }
};

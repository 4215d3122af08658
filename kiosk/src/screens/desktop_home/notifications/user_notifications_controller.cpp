/*
 * Keeps the desktop toasts in step with the daemon's user notifications and opens a dialog when a
 * toast is clicked. An update replaces the store in m_notificationsById, cancels toasts without a
 * stored message and shows the ones that are lacking. A click leads to notificationOpened(), which
 * waits for the dialog, drops the message and acknowledges it. m_openIds links the two paths: an
 * update shows no toast for a message whose dialog is open. Call initLocalNotifications() first,
 * as it connects the clicks and sets the user for acknowledgements.
 */
#include "screens/desktop_home/notifications/user_notifications_controller.h"

#include "diagnostics/logging/logging.h"
#include "screens/desktop_home/notifications/notification_dialogs.h"
#include "services/local_notifications_service.h"
#include "services/platform/kiosk_platform_service.h"
#include "themes/desktop_window_manager.h"
#include "zpcld/link/server_api.h"
#include "zpcld/server_api_exception.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

#include <stdexcept>

namespace {

QString textForm(const NotificationModel &notification)
{
    QJsonObject object{
        {QStringLiteral("title"), notification.title},
        {QStringLiteral("body"), notification.body},
        {QStringLiteral("author"), notification.author},
        {QStringLiteral("url"), notification.url},
        {QStringLiteral("url_label"), notification.urlLabel},
        {QStringLiteral("expires_at"), notification.expiresAt.toUTC().toString(Qt::ISODateWithMs)},
    };
    return QStringLiteral("NotificationModel") + QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

UserNotificationsController::UserNotificationsController(ServerApi &serverApi, KioskPlatformService &platform,
                                                         LocalNotificationsService &notifications,
                                                         NotificationDialogs &dialogs,
                                                         DesktopWindowManager *windowManager, Hooks hooks,
                                                         std::function<QDateTime()> now, QObject *parent)
    : QObject(parent)
    , m_serverApi(serverApi)
    , m_platform(platform)
    , m_toasts(notifications)
    , m_dialogs(dialogs)
    , m_windowManager(windowManager)
    , m_hooks(std::move(hooks))
    , m_now(now ? std::move(now) : [] { return QDateTime::currentDateTimeUtc(); })
    , m_log(getPrefixLogger(QStringLiteral("[Desktop Home Screen] ")))
{
}

QCoro::Task<> UserNotificationsController::initLocalNotifications()
{
    QPointer<UserNotificationsController> self(this);
    const QString userName = co_await m_platform.getLoggedInUserName();
    if (!self) {
        co_return;
    }
    // acknowledge() sends this name, whereas each update asks for the logged-in user again.
    m_acknowledgingUser = userName;
    m_toasts.init([self](int messageId) {
        if (self) {
            self->notificationOpened(messageId);
        }
    });
}

void UserNotificationsController::startUpdateUserNotifications()
{
    // Calls are merged: three calls during a running update lead to one further pass, not three.
    if (m_updateRequested) {
        return;
    }
    m_updateRequested = true;
    if (m_updateRunning) {
        return;
    }
    runUpdates();
}

QCoro::Task<> UserNotificationsController::runUpdates()
{
    QPointer<UserNotificationsController> self(this);
    m_updateRunning = true;
    do {
        // Cleared before the pass, so a request that arrives while it waits is still seen by the
        // loop condition.
        m_updateRequested = false;
        try {
            co_await updateUserNotifications();
        } catch (const std::exception &error) {
            // An exception ends only this pass. Were it to leave the coroutine, m_updateRunning
            // would stay true and no later update could start.
            if (!self) {
                co_return;
            }
            m_log.w(QStringLiteral("User notification update failed"), error);
        }
        if (!self) {
            co_return;
        }
    } while (m_updateRequested);
    // Reset before the signal, so a listener can start a new update at once.
    m_updateRunning = false;
    emit updatesFinished();
}

QCoro::Task<> UserNotificationsController::updateUserNotifications()
{
    QPointer<UserNotificationsController> self(this);
    const QString userName = co_await m_platform.getLoggedInUserName();
    if (!self) {
        co_return;
    }
    GetUserNotificationsResponse response;
    for (;;) {
        try {
            // The name is moved into the request, so each retry needs a new copy.
            QString requestUser = userName;
            response = co_await m_serverApi.getUserNotifications(std::move(requestUser));
            break;
        } catch (const ServerApiTimeoutException &error) {
            if (!self) {
                co_return;
            }
            // After a timeout the loop asks again; other daemon errors end the update and leave
            // the store and the toasts as they were.
            m_log.e(QStringLiteral("Failed to fetch user notifications: ") + error.message());
        } catch (const ServerApiException &error) {
            if (self) {
                m_log.e(QStringLiteral("Failed to fetch user notifications: ") + error.message());
            }
            co_return;
        }
    }
    if (!self) {
        co_return;
    }

    m_notificationsById.clear();
    // One reading of the clock serves both the parsing and the comparison, so a message without an
    // expiry compares as equal and is discarded.
    const QDateTime now = m_now();
    for (const UserNotificationMessage &message : response.notifications) {
        const NotificationModel notification = NotificationModel::fromJsonText(message.jsonMessage, now);
        // Without an expiry the reading time is the expiry: such a message
        // counts as expired.
        if (notification.expiresAt.toUTC() <= now.toUTC()) {
            m_log.i(QStringLiteral("Discarding expired notification ") + textForm(notification));
            continue;
        }
        storeNotification(message.messageId, notification);
    }

    const std::optional<QList<int>> activeIds = co_await m_toasts.getActiveNotifications();
    if (!self) {
        co_return;
    }
    // An unknown list counts as no toasts shown. With toasts 1 and 2 on screen and messages 2 and
    // 3 stored, 1 is cancelled, 2 is left alone and 3 is shown.
    const QList<int> shown = activeIds.value_or(QList<int>());
    for (const int id : shown) {
        // The restart toast has no stored message and would otherwise be cancelled by every
        // update.
        if (id != rebootToastId && !findNotification(id)) {
            co_await m_toasts.cancelNotification(id);
            if (!self) {
                co_return;
            }
        }
    }
    // A copy, because a dialog closed during the waits below removes its entry from the member
    // list.
    const QList<Entry> entries = m_notificationsById;
    for (const Entry &entry : entries) {
        if (shown.contains(entry.first) || m_openIds.contains(entry.first)) {
            continue;
        }
        co_await m_toasts.showNotification(static_cast<int>(entry.first), entry.second.author,
                                                  entry.second.body);
        if (!self) {
            co_return;
        }
    }
}

QCoro::Task<> UserNotificationsController::notificationOpened(int messageId)
{
    if (messageId == rebootToastId) {
        if (m_hooks.showRebootModal) {
            m_hooks.showRebootModal();
        }
        showAndFocusWindow();
        co_return;
    }
    const NotificationModel *found = findNotification(messageId);
    // The message may have expired or been withdrawn since its toast appeared; the click is then
    // ignored.
    if (!found) {
        co_return;
    }
    // Copied, because an update can clear the list while the dialog is open and leave the pointer
    // dangling.
    const NotificationModel notification = *found;
    QPointer<UserNotificationsController> self(this);
    showAndFocusWindow();
    // Marked before the wait, so updates in the meantime do not show the toast again.
    m_openIds.append(messageId);
    co_await m_dialogs.showNotification(QPointer<QObject>(this), notification);
    if (!self) {
        co_return;
    }
    removeNotification(messageId);
    m_openIds.removeAll(messageId);
    // Evaluated after this id was taken out, so the window can close only when the last open
    // dialog has ended and the hook agrees.
    const bool closeWindow =
        m_openIds.isEmpty() && m_hooks.closeWindowAfterDialog && m_hooks.closeWindowAfterDialog() && m_windowManager;
    // The acknowledgement is written before the window goes, so that closing
    // can never overtake it.
    QCoro::Task<> acknowledgement = acknowledge(messageId);
    // QCoro tasks start when called, so acknowledge() has already run up to its first wait here.
    if (closeWindow && self && m_windowManager) {
        m_windowManager->close();
    }
    co_await acknowledgement;
}

// A failure is only logged. The message has left the store by then, so it comes back if a later
// response still lists it unexpired.
QCoro::Task<> UserNotificationsController::acknowledge(qint64 messageId)
{
    QPointer<UserNotificationsController> self(this);
    const QString user = m_acknowledgingUser;
    try {
        co_await m_serverApi.ackUserNotification(user, messageId);
        if (self) {
            emit notificationAcknowledged(messageId);
        }
    } catch (const ServerApiException &error) {
        if (self) {
            m_log.e(QStringLiteral("Failed to ack message ID %1 for user %2: %3")
                        .arg(QString::number(messageId), user, error.message()));
        }
    }
}

// A repeated id overwrites the earlier entry in its place, so the last message wins and ids stay
// unique.
void UserNotificationsController::storeNotification(qint64 messageId, const NotificationModel &notification)
{
    for (Entry &entry : m_notificationsById) {
        if (entry.first == messageId) {
            entry.second = notification;
            return;
        }
    }
    m_notificationsById.append({messageId, notification});
}

// The pointer refers to a list entry and is valid only until the list changes; copy the entry
// before any wait.
const NotificationModel *UserNotificationsController::findNotification(qint64 messageId) const
{
    for (const Entry &entry : m_notificationsById) {
        if (entry.first == messageId) {
            return &entry.second;
        }
    }
    return nullptr;
}

void UserNotificationsController::removeNotification(qint64 messageId)
{
    m_notificationsById.removeIf([messageId](const Entry &entry) { return entry.first == messageId; });
}

void UserNotificationsController::showAndFocusWindow()
{
    if (m_windowManager) {
        m_windowManager->show();
        m_windowManager->focus();
    }
}

/*
 * Shows, replaces and closes toasts by D-Bus calls and translates between the caller's message ids
 * and the ids the notification service hands out. m_shown holds that mapping: a successful Notify
 * adds to it, and a cancel or the service's closing signal removes from it. A click travels from
 * the D-Bus signal through the native channel to the handler given to init. Calls are
 * asynchronous, so each coroutine checks that the object still exists before it goes on.
 */
#include "services/linux/freedesktop_notifications_service.h"

#include "diagnostics/logging/logging.h"

#include <QCoro/QCoroDBusPendingReply>

#include <QDBusMessage>
#include <QDBusPendingReply>
#include <QPointer>

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");

LogError dbusError(const QDBusError &error)
{
    return LogError::withText(QStringLiteral("PlatformException"), error.name() + QStringLiteral(": ") + error.message());
}

} // namespace

FreedesktopNotificationsService::FreedesktopNotificationsService(QDBusConnection bus, NativeChannel &channel,
                                                                 QString appName, QObject *parent)
    : QObject(parent)
    , m_bus(std::move(bus))
    , m_channel(channel)
    , m_appName(std::move(appName))
    , m_log(getPrefixLogger(QStringLiteral("[notifications] ")))
{
    // Subscribed in the constructor, so no click or closing of a later toast is missed.
    m_bus.connect(service, path, interface, QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(service, path, interface, QStringLiteral("NotificationClosed"), this,
                  SLOT(onNotificationClosed(uint, uint)));
    // Clicks are ignored until init installs the handler.
    m_channel.setMethod(QStringLiteral("emitNotificationOpened"), [this](const QVariant &argument) {
        if (m_onOpened && argument.canConvert<int>()) {
            m_onOpened(argument.toInt());
        }
    });
}

void FreedesktopNotificationsService::init(OpenedHandler onOpened)
{
    m_onOpened = std::move(onOpened);
}

QCoro::Task<> FreedesktopNotificationsService::showNotification(int messageId, QString title, QString body)
{
    QPointer<FreedesktopNotificationsService> self(this);
    // The first toast waits for the capabilities answer; later ones use the stored result. Without
    // escaping, a service that reads markup would take a "<" in the text as the start of a tag.
    const bool escapeBody = co_await serviceReadsBodyMarkup();
    if (!self) {
        co_return;
    }
    if (escapeBody) {
        body = body.toHtmlEscaped();
    }
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
    // 0 asks for a new toast. If this message id is still shown, its notification id makes the
    // service replace that toast instead of adding a second one.
    const uint replaces = m_shown.value(messageId, 0);
    // Actions are pairs of key and label; "default" is the one invoked by a click on the toast
    // itself. The final -1 leaves the display time to the service.
    call << m_appName << replaces << QString() << title << body
         << QStringList{QStringLiteral("default"), title} << QVariantMap() << -1;
    QDBusPendingReply<uint> reply = co_await QDBusPendingReply<uint>(m_bus.asyncCall(call));
    if (!self) {
        co_return;
    }
    if (reply.isError()) {
        m_log.e(QStringLiteral("Error when invoking showNotification"), dbusError(reply.error()));
        co_return;
    }
    // Recorded only on success, so a failed call leaves the earlier mapping as it was.
    m_shown.insert(messageId, reply.value());
}

QCoro::Task<bool> FreedesktopNotificationsService::serviceReadsBodyMarkup()
{
    // Asked once per object; a failed query is stored as well and not repeated.
    if (!m_bodyMarkup) {
        QPointer<FreedesktopNotificationsService> self(this);
        const QDBusMessage call =
            QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("GetCapabilities"));
        QDBusPendingReply<QStringList> reply = co_await QDBusPendingReply<QStringList>(m_bus.asyncCall(call));
        if (!self) {
            co_return true;
        }
        // Unknown capabilities: escaping is the safe side.
        m_bodyMarkup = reply.isError() || reply.value().contains(QStringLiteral("body-markup"));
    }
    co_return *m_bodyMarkup;
}

QCoro::Task<> FreedesktopNotificationsService::cancelNotification(int messageId)
{
    QPointer<FreedesktopNotificationsService> self(this);
    const auto it = m_shown.constFind(messageId);
    // A message that was not shown, or was already closed, needs no call.
    if (it == m_shown.constEnd()) {
        co_return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("CloseNotification"));
    call << it.value();
    QDBusPendingReply<> reply = co_await QDBusPendingReply<>(m_bus.asyncCall(call));
    if (!self) {
        co_return;
    }
    if (reply.isError()) {
        m_log.e(QStringLiteral("Error when invoking cancelNotification"), dbusError(reply.error()));
        co_return;
    }
    // The closing signal may have removed the entry already; removing a missing key does nothing.
    // After an error the entry stays, since the toast may still be visible.
    m_shown.remove(messageId);
}

QCoro::Task<std::optional<QList<int>>> FreedesktopNotificationsService::getActiveNotifications()
{
    // The notification service has no list of shown toasts; this service
    // keeps the ids it showed until the service reports them closed.
    QList<int> ids = m_shown.keys();
    // QHash keeps no order, so the ids are sorted to give a steady result.
    std::sort(ids.begin(), ids.end());
    co_return ids;
}

void FreedesktopNotificationsService::onActionInvoked(uint notificationId, const QString &)
{
    // Searches the mapping backwards: if message 7 is shown as notification 42, a click on 42
    // reports 7. Ids not found here, such as those of other programs' toasts, are ignored. The
    // action key is not needed, as only "default" is offered.
    for (auto it = m_shown.constBegin(); it != m_shown.constEnd(); ++it) {
        if (it.value() == notificationId) {
            m_channel.handle(QStringLiteral("emitNotificationOpened"), it.key());
            return;
        }
    }
}

void FreedesktopNotificationsService::onNotificationClosed(uint notificationId, uint)
{
    for (auto it = m_shown.begin(); it != m_shown.end(); ++it) {
        if (it.value() == notificationId) {
            // Erasing makes the iterator invalid, so the loop has to end here.
            m_shown.erase(it);
            return;
        }
    }
}

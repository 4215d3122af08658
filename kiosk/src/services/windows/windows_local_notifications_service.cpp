/*
 * Shows and cancels toasts through TrayToasts and reports clicks on them. A click takes a detour:
 * the toasts' opened handler raises the channel method, and the method registered on the same
 * channel calls the handler given to init. Failures to show or cancel are logged and do not reach
 * the caller.
 */
#include "services/windows/windows_local_notifications_service.h"

#include "diagnostics/logging/logging.h"
#include "services/native_channel.h"
#include "system_error_text.h"
#include "tray_toasts.h"

namespace {

// The program's own icon (its first icon resource); none gives the
// standard application icon.
HICON programIcon()
{
    // LR_SHARED leaves the icon with the system, so nobody may destroy the handle. With both sizes
    // 0, LR_DEFAULTSIZE picks the system's standard icon size. The result is null when the program
    // has no icon resource with the id 1.
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, 0, 0,
                                         LR_DEFAULTSIZE | LR_SHARED));
}

} // namespace

WindowsLocalNotificationsService::WindowsLocalNotificationsService(NativeChannel &channel, QString appName)
    : m_channel(channel)
    , m_log(getPrefixLogger(QStringLiteral("[WindowsLocalNotificationsService] ")))
    , m_toasts(std::make_unique<TrayToasts>(programIcon(), appName.toStdWString(),
                                            [this](const std::wstring &message) {
                                                // m_log is declared before m_toasts, so it is ready
                                                // when the toasts are built and still there while
                                                // they are destroyed. Swapping the two members would
                                                // break this.
                                                m_log.e(QString::fromStdWString(message));
                                            }))
{
    // Going through the channel gives a click the same path as any other call of this method, with
    // the message id as its argument.
    m_toasts->setOpenedHandler([this](int id) { m_channel.handle(QStringLiteral("emitNotificationOpened"), id); });
    // Clicks are ignored until init installs the handler.
    m_channel.setMethod(QStringLiteral("emitNotificationOpened"), [this](const QVariant &argument) {
        if (m_onOpened && argument.canConvert<int>()) {
            m_onOpened(argument.toInt());
        }
    });
}

WindowsLocalNotificationsService::~WindowsLocalNotificationsService() = default;

void WindowsLocalNotificationsService::init(OpenedHandler onOpened)
{
    m_onOpened = std::move(onOpened);
}

QCoro::Task<> WindowsLocalNotificationsService::showNotification(int messageId, QString title, QString body)
{
    // The task completes normally even when the toast could not be shown; the log is the one place
    // that tells.
    if (const unsigned long error = m_toasts->show(messageId, title.toStdWString(), body.toStdWString())) {
        logFailure(QStringLiteral("showNotification"), error);
    }
    co_return;
}

QCoro::Task<> WindowsLocalNotificationsService::cancelNotification(int messageId)
{
    if (const unsigned long error = m_toasts->cancel(messageId)) {
        logFailure(QStringLiteral("cancelNotification"), error);
    }
    co_return;
}

QCoro::Task<std::optional<QList<int>>> WindowsLocalNotificationsService::getActiveNotifications()
{
    // The optional always holds a list here, so no active toasts gives an empty list and not
    // nullopt.
    const std::vector<int> ids = m_toasts->activeIds();
    co_return QList<int>(ids.begin(), ids.end());
}

void WindowsLocalNotificationsService::logFailure(const QString &method, unsigned long error)
{
    m_log.e(QStringLiteral("Error when invoking ") + method,
            LogError::withText(QStringLiteral("PlatformException"), QString::fromStdWString(systemErrorText(error))));
}

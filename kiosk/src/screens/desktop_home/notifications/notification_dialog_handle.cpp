#include "screens/desktop_home/notifications/notification_dialog_handle.h"

#include "services/platform/open_url_service.h"
#include "utils/logging/logging.h"

namespace {

QCoro::Task<> openUrl(OpenUrlService *opener, QString url)
{
    try {
        co_await opener->openUrl(url);
    } catch (const std::exception &error) {
        logger().w(QStringLiteral("Could not launch ") + url, error);
    }
}

} // namespace

NotificationDialogHandle::NotificationDialogHandle(NotificationModel notification, bool dimsBackground,
                                                   OpenUrlService *urlOpener, QObject *parent)
    : QObject(parent)
    , m_notification(std::move(notification))
    , m_dimsBackground(dimsBackground)
    , m_urlOpener(urlOpener)
{
}

void NotificationDialogHandle::close()
{
    if (m_closed) {
        return;
    }
    m_closed = true;
    emit closed();
}

void NotificationDialogHandle::openLink()
{
    if (!hasLink()) {
        return;
    }
    emit linkOpened(m_notification.url);
    if (m_urlOpener) {
        openUrl(m_urlOpener, m_notification.url);
    }
}

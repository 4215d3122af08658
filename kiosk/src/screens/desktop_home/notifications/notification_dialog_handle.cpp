/*
 * Turns the view's actions into signals: closed() is emitted once at most, which lets a waiting
 * coroutine rely on it, and a link goes both to listeners and to the URL opener.
 */
#include "screens/desktop_home/notifications/notification_dialog_handle.h"

#include <utility>

NotificationDialogHandle::NotificationDialogHandle(NotificationModel notification, bool dimsBackground,
                                                   std::function<void(const QString &)> openUrl, QObject *parent)
    : QObject(parent)
    , m_notification(std::move(notification))
    , m_dimsBackground(dimsBackground)
    , m_openUrl(std::move(openUrl))
{
}

void NotificationDialogHandle::close()
{
    if (m_closed) {
        return;
    }
    // Set before the signal, so a listener that calls close() again returns at once.
    m_closed = true;
    emit closed();
}

void NotificationDialogHandle::openLink()
{
    if (!hasLink()) {
        return;
    }
    emit linkOpened(m_notification.url);
    if (m_openUrl) {
        m_openUrl(m_notification.url);
    }
}

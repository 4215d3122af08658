/*
 * Polls a window's size with a single-shot timer without blocking the event loop; the QPointer
 * ends the wait if the window is destroyed meanwhile.
 */
#include "navigation/navigation_async.h"

#include <QCoro/QCoroTimer>

#include <QPointer>
#include <QTimer>
#include <QWindow>

QCoro::Task<bool> getIsPhoneAsync(QWindow *window, std::chrono::milliseconds interval)
{
    QPointer<QWindow> guard(window);
    while (guard && (guard->width() <= 0 || guard->height() <= 0)) {
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(interval);
        co_await timer;
    }
    co_return false;
}

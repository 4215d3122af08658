/*
 * Shows a notification as a modal route and keeps the calling coroutine waiting until its handle
 * reports closed. The view, a route removed from outside and the presenter's destructor all end
 * the wait through the handle's close(). The open count decides which dialog dims the screen, and
 * m_dialogs tells a finished wait whether the presenter still has to clean up.
 */
#include "screens/desktop_home/notifications/notification_dialog_presenter.h"

#include "navigation/navigation.h"
#include "navigation/navigation_async.h"
#include "screens/desktop_home/notifications/notification_dialog_handle.h"
#include "themes/kiosk_app_state.h"

#include <QCoro/QCoroSignal>

#include <QWindow>

#include <memory>
#include <utility>

NotificationDialogPresenter::NotificationDialogPresenter(Navigator &navigator, QWindow *window,
                                                         std::function<void(const QString &)> openUrl,
                                                         KioskAppState *appState,
                                                         std::chrono::milliseconds sizeCheckInterval, QObject *parent)
    : QObject(parent)
    , m_navigator(navigator)
    , m_window(window)
    , m_openUrl(std::move(openUrl))
    , m_appState(appState)
    , m_sizeCheckInterval(sizeCheckInterval)
{
}

NotificationDialogPresenter::~NotificationDialogPresenter()
{
    // Taken out first: a dialog that is no longer listed ends its wait
    // without touching the presenter.
    const QList<QPointer<NotificationDialogHandle>> dialogs = std::exchange(m_dialogs, {});
    for (const QPointer<NotificationDialogHandle> &dialog : dialogs) {
        if (dialog) {
            dialog->close();
        }
    }
}

QCoro::Task<> NotificationDialogPresenter::showNotification(QPointer<QObject> context, NotificationModel notification)
{
    QPointer<NotificationDialogPresenter> self(this);
    ++m_openDialogs;
    // Counted before the wait below, so of two calls in a row the first sees 1 and dims, and the
    // second sees 2 and does not, even while neither dialog is open yet.
    const bool dims = m_openDialogs == 1;
    if (m_window) {
        co_await getIsPhoneAsync(m_window, m_sizeCheckInterval);
    }
    if (!self) {
        co_return;
    }
    // The asking object went away during the wait, so the count taken above is given back.
    if (!context) {
        --m_openDialogs;
        co_return;
    }
    auto dialog = std::make_unique<NotificationDialogHandle>(std::move(notification), dims, m_openUrl);
    QVariantMap properties{{QStringLiteral("dialog"), QVariant::fromValue(dialog.get())}};
    if (m_appState) {
        properties.insert(QStringLiteral("appState"), QVariant::fromValue(m_appState));
    }
    const int routeId =
        m_navigator.push(routeName, QUrl(QStringLiteral("qrc:/Kiosk/NotificationDialog.qml")), properties, true);
    // A route taken away by others (back to the home screen) closes the dialog.
    connect(&m_navigator, &Navigator::routesChanged, dialog.get(),
            [navigator = QPointer<Navigator>(&m_navigator), routeId, handle = dialog.get()] {
        if (navigator && !navigator->contains(routeId)) {
            handle->close();
        }
    });
    emit dialogOpened(dialog.get());
    m_dialogs.append(dialog.get());
    // A listener of dialogOpened() may have closed the dialog already; waiting then would never
    // end, because closed() is not emitted twice.
    if (!dialog->isClosed()) {
        co_await qCoro(dialog.get(), &NotificationDialogHandle::closed);
    }
    NotificationDialogHandle *closed = dialog.release();
    // The view may still read the dialog while it is torn down.
    closed->deleteLater();
    // self is tested first, since m_dialogs is gone with the presenter. While the destructor is
    // still running self can be set, but the list is already empty and removeOne() fails.
    if (!self || !m_dialogs.removeOne(closed)) {
        co_return;
    }
    // Its own route: the restart modal may have opened above it.
    m_navigator.remove(routeId);
    --m_openDialogs;
}

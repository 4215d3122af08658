#pragma once

#include "screens/desktop_home/notifications/notification_dialogs.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>

class KioskAppState;
class Navigator;
class NotificationDialogHandle;
class QWindow;

// Opens notification dialogs as modal routes of the navigator and keeps the
// program's one count of open notification dialogs.
class NotificationDialogPresenter : public QObject, public NotificationDialogs {
    Q_OBJECT

public:
    static inline const QString routeName = QStringLiteral("notificationDialogRoute");

    // openUrl opens the dialogs' links.
    NotificationDialogPresenter(Navigator &navigator, QWindow *window, std::function<void(const QString &)> openUrl,
                                KioskAppState *appState = nullptr,
                                std::chrono::milliseconds sizeCheckInterval = std::chrono::milliseconds(50),
                                QObject *parent = nullptr);
    // Closes the dialogs still open: their waits end with the presenter.
    ~NotificationDialogPresenter() override;

    int openNotificationDialogs() const { return m_openDialogs; }
    QCoro::Task<> showNotification(QPointer<QObject> context, NotificationModel notification) override;

signals:
    void dialogOpened(NotificationDialogHandle *dialog);

private:
    Navigator &m_navigator;
    QPointer<QWindow> m_window;
    std::function<void(const QString &)> m_openUrl;
    KioskAppState *m_appState;
    std::chrono::milliseconds m_sizeCheckInterval;
    int m_openDialogs = 0;
    QList<QPointer<NotificationDialogHandle>> m_dialogs;
};

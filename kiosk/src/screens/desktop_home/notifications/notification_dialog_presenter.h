#pragma once

#include "screens/desktop_home/notifications/notification_dialogs.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <chrono>

class KioskAppState;
class Navigator;
class NotificationDialogHandle;
class OpenUrlService;
class QWindow;

// Opens notification dialogs as modal routes of the navigator and keeps the
// program's one count of open notification dialogs.
class NotificationDialogPresenter : public QObject, public NotificationDialogs {
    Q_OBJECT

public:
    static inline const QString routeName = QStringLiteral("notificationDialogRoute");

    NotificationDialogPresenter(Navigator &navigator, QWindow *window, OpenUrlService *urlOpener,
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
    OpenUrlService *m_urlOpener;
    KioskAppState *m_appState;
    std::chrono::milliseconds m_sizeCheckInterval;
    int m_openDialogs = 0;
    QList<QPointer<NotificationDialogHandle>> m_dialogs;
};

#pragma once

#include "models/notification_model.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

// One open notification dialog as its view sees it: the texts, whether it
// dims the screen, and its two actions.
class NotificationDialogHandle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the notification dialogs")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString body READ body CONSTANT)
    Q_PROPERTY(QString author READ author CONSTANT)
    Q_PROPERTY(QString linkLabel READ linkLabel CONSTANT)
    Q_PROPERTY(bool hasLink READ hasLink CONSTANT)
    // Only the first of stacked notification dialogs dims the screen.
    Q_PROPERTY(bool dimsBackground READ dimsBackground CONSTANT)

public:
    NotificationDialogHandle(NotificationModel notification, bool dimsBackground,
                             std::function<void(const QString &)> openUrl,
                             QObject *parent = nullptr);

    QString title() const { return m_notification.title; }
    QString body() const { return m_notification.body; }
    QString author() const { return m_notification.author; }
    QString linkLabel() const { return m_notification.urlLabel; }
    bool hasLink() const { return !m_notification.url.isEmpty() && !m_notification.urlLabel.isEmpty(); }
    bool dimsBackground() const { return m_dimsBackground; }
    bool isClosed() const { return m_closed; }

    Q_INVOKABLE void close();
    // Opens the link; the dialog stays open.
    Q_INVOKABLE void openLink();

signals:
    void closed();
    void linkOpened(const QString &url);

private:
    NotificationModel m_notification;
    bool m_dimsBackground;
    std::function<void(const QString &)> m_openUrl;
    bool m_closed = false;
};

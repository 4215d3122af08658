#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

// The content of one user notification.
struct NotificationModel {
    QString title;
    QString body;
    QString author;
    QString url;
    QString urlLabel;
    QDateTime expiresAt; // local time

    // Without "expires_at" the notification expires at `now`, so it counts
    // as already expired.
    static NotificationModel fromJson(const QJsonObject &object,
                                      const QDateTime &now = QDateTime::currentDateTime());
    // Reads the "jsonMessage" text of a user notification message.
    static NotificationModel fromJsonText(const QString &text, const QDateTime &now = QDateTime::currentDateTime());
    friend bool operator==(const NotificationModel &, const NotificationModel &) = default;
};

/*
 * Declares the incoming records as value types, each with a static fromJson that builds it from a
 * JSON object. They have no writers, and missing members either take a default or make the read
 * fail, depending on the record.
 */
#pragma once

#include "json/json_text_writer.h"

#include <QJsonObject>
#include <QList>
#include <QString>

// Records the daemon sends to the kiosk.

struct UserNotificationMessage {
    qint64 messageId = 0;
    QString jsonMessage; // the notification's content as JSON text

    static UserNotificationMessage fromJson(const QJsonObject &object);
    friend bool operator==(const UserNotificationMessage &, const UserNotificationMessage &) = default;
};

struct GetUserNotificationsResponse {
    QList<UserNotificationMessage> notifications;
    qint64 requestId = 0;

    static GetUserNotificationsResponse fromJson(const QJsonObject &object);
    friend bool operator==(const GetUserNotificationsResponse &, const GetUserNotificationsResponse &) = default;
};

// Carries no data: the reader ignores the object, so the arrival of the record is all it conveys.
struct NewUserNotifications {
    static NewUserNotifications fromJson(const QJsonObject &) { return {}; }
};

struct ClientStatusResponse {
    qint64 requestId = 0;
    QString clientStatusJson;
    // Derived from clientStatusJson by fromJson alone. Code that builds or changes a record by
    // hand must set both, since equality compares both.
    QJsonObject clientStatus; // clientStatusJson, decoded when read

    static ClientStatusResponse fromJson(const QJsonObject &object);
    friend bool operator==(const ClientStatusResponse &, const ClientStatusResponse &) = default;
};

struct HttpGetResponse {
    qint64 requestId = 0;
    QString error; // empty means success
    // Sent as JSON text and held here only in decoded form; an absent body reads as an empty
    // object.
    QJsonObject body;

    static HttpGetResponse fromJson(const QJsonObject &object);
    friend bool operator==(const HttpGetResponse &, const HttpGetResponse &) = default;
};

struct StartTvSessionRequest {
    QString url;

    static StartTvSessionRequest fromJson(const QJsonObject &object);
    friend bool operator==(const StartTvSessionRequest &, const StartTvSessionRequest &) = default;
};

/*
 * Decodes the daemon's replies member by member, either falling back to a default or insisting
 * that the member is present. Two replies carry a JSON document as text inside a string, and
 * decodeObjectText parses that a second time.
 */
#include "zpcld/records/response_records.h"

#include "json/json_reader.h"

#include <QJsonDocument>

namespace {

QJsonObject decodeObjectText(const QString &text, const char *key)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    // Both checks are needed: an empty text fails to parse, while [1] parses but is an array.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        json::throwWrongKind(key, "the JSON text of an object");
    }
    return document.object();
}

} // namespace

UserNotificationMessage UserNotificationMessage::fromJson(const QJsonObject &object)
{
    UserNotificationMessage message;
    message.messageId = json::intOr(object, "messageId", 0);
    message.jsonMessage = json::stringOr(object, "jsonMessage");
    return message;
}

GetUserNotificationsResponse GetUserNotificationsResponse::fromJson(const QJsonObject &object)
{
    GetUserNotificationsResponse response;
    response.notifications = json::objectList(object, "notifications", &UserNotificationMessage::fromJson);
    response.requestId = json::intOr(object, "requestId", 0);
    return response;
}

ClientStatusResponse ClientStatusResponse::fromJson(const QJsonObject &object)
{
    ClientStatusResponse response;
    // Required here, whereas GetUserNotificationsResponse reads an absent requestId as 0.
    response.requestId = json::requiredInt(object, "requestId");
    response.clientStatusJson = json::requiredString(object, "clientStatusJson");
    response.clientStatus = decodeObjectText(response.clientStatusJson, "clientStatusJson");
    return response;
}

HttpGetResponse HttpGetResponse::fromJson(const QJsonObject &object)
{
    HttpGetResponse response;
    response.requestId = json::requiredInt(object, "requestId");
    response.error = json::stringOr(object, "error");
    // The fallback has to be "{}" because decodeObjectText rejects an empty string. The body is
    // decoded even when error is set, so a malformed one fails the whole reply.
    response.body = decodeObjectText(json::stringOr(object, "body", QStringLiteral("{}")), "body");
    return response;
}

StartTvSessionRequest StartTvSessionRequest::fromJson(const QJsonObject &object)
{
    return {json::stringOr(object, "url")};
}

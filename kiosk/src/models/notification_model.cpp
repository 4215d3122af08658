/*
 * Builds a notification from a JSON object or from text holding one; fromJsonText parses and then
 * shares fromJson. The time now is passed in, so one moment serves as the fallback expiry.
 */
#include "models/notification_model.h"

#include "json/json_reader.h"
#include "models/model_json.h"

#include <QJsonDocument>

NotificationModel NotificationModel::fromJson(const QJsonObject &object, const QDateTime &now)
{
    NotificationModel model;
    model.title = model_json::trimmedText(object, "title");
    model.body = model_json::trimmedText(object, "body");
    model.author = model_json::trimmedText(object, "author");
    model.url = model_json::trimmedText(object, "url");
    model.urlLabel = model_json::trimmedText(object, "url_label");
    model.expiresAt = model_json::localDateTime(object, "expires_at").value_or(now.toLocalTime());
    return model;
}

NotificationModel NotificationModel::fromJsonText(const QString &text, const QDateTime &now)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    // Malformed JSON gives a null document, which is no object either, so this check also catches
    // parse errors.
    if (!document.isObject()) {
        throw ServerApiInvalidDataException(QStringLiteral("notification content is not a JSON object"));
    }
    return fromJson(document.object(), now);
}

/*
 * Reads JSON members into trimmed texts and local times; date members go through parseIsoDateTime,
 * which throws on unreadable text.
 */
#include "models/model_json.h"

#include "json/json_reader.h"

namespace model_json {

QString trimmedText(const QJsonObject &object, const char *key)
{
    return json::stringOr(object, key).trimmed();
}

QDateTime parseIsoDateTime(const QString &text)
{
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid()) {
        throw ServerApiInvalidDataException(QStringLiteral("not an ISO 8601 date-time: ") + text);
    }
    // A text at 10:00 with suffix Z becomes 12:00 where local time is UTC+2.
    return parsed.toLocalTime();
}

std::optional<QDateTime> localDateTime(const QJsonObject &object, const char *key)
{
    const auto text = json::optionalString(object, key);
    if (!text) {
        return std::nullopt;
    }
    return parseIsoDateTime(*text);
}

} // namespace model_json

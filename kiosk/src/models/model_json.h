#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// Readers shared by the models of the relayed answers.
namespace model_json {

// The member's text without surrounding white space; empty when absent or
// null; a member of another kind fails with ServerApiInvalidDataException.
QString trimmedText(const QJsonObject &object, const char *key);

// An ISO 8601 date-time member converted to local time; none when absent.
// A text that is not a date-time fails with ServerApiInvalidDataException.
std::optional<QDateTime> localDateTime(const QJsonObject &object, const char *key);

// Parses an ISO 8601 date-time text; fails with ServerApiInvalidDataException.
QDateTime parseIsoDateTime(const QString &text);

} // namespace model_json

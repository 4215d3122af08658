#pragma once

#include "zpcld/server_api_exception.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// Typed reads of object members. "optional" reads give none for an absent
// or null member; every read fails with ServerApiInvalidDataException on a
// value of the wrong JSON kind, and an integer read also on a number that
// is not a whole number within 64 bits.
namespace json {

std::optional<qint64> optionalInt(const QJsonObject &object, const char *key);
qint64 intOr(const QJsonObject &object, const char *key, qint64 fallback);
qint64 requiredInt(const QJsonObject &object, const char *key);

std::optional<double> optionalNumber(const QJsonObject &object, const char *key);

std::optional<bool> optionalBool(const QJsonObject &object, const char *key);
bool requiredBool(const QJsonObject &object, const char *key);

std::optional<QString> optionalString(const QJsonObject &object, const char *key);
QString stringOr(const QJsonObject &object, const char *key, const QString &fallback = {});
QString requiredString(const QJsonObject &object, const char *key);

std::optional<QJsonObject> optionalObject(const QJsonObject &object, const char *key);
QJsonObject requiredObject(const QJsonObject &object, const char *key);

// A list of objects, each read by `read`; absent or null gives an empty list.
template <typename R>
QList<R> objectList(const QJsonObject &object, const char *key, R (*read)(const QJsonObject &));

// Parses a decimal integer text; none when it is not one.
std::optional<qint64> parseDecimal(const QString &text);

QJsonArray arrayOrEmpty(const QJsonObject &object, const char *key);
[[noreturn]] void throwWrongKind(const char *key, const char *expected);

template <typename R>
QList<R> objectList(const QJsonObject &object, const char *key, R (*read)(const QJsonObject &))
{
    const QJsonArray array = arrayOrEmpty(object, key);
    QList<R> result;
    result.reserve(array.size());
    for (const QJsonValue &element : array) {
        if (!element.isObject()) {
            throwWrongKind(key, "a list of objects");
        }
        result.append(read(element.toObject()));
    }
    return result;
}

} // namespace json

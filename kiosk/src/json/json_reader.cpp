/*
 * Reads members of a parsed JSON object as C++ values. Each optional read looks the member up,
 * gives none when it is absent or null, checks the JSON kind and only then converts; the required
 * and fallback reads are thin layers over these, so the kind checks live in one place.
 * arrayOrEmpty() follows the same steps but turns absence into an empty array. parseDecimal()
 * stands apart: it works on plain text and reports failure by its result, not by an exception.
 */
#include "json/json_reader.h"

#include <limits>

namespace json {

namespace {

QJsonValue member(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key));
}

// QJsonObject::value() gives Undefined for a key that does not exist, so {} and {"a": null} are
// treated alike by the reads.
bool isAbsent(const QJsonValue &value)
{
    return value.isUndefined() || value.isNull();
}

[[noreturn]] void throwMissing(const char *key)
{
    throw ServerApiInvalidDataException(QStringLiteral("missing required member \"%1\"").arg(QLatin1String(key)));
}

qint64 toInteger(const QJsonValue &value, const char *key)
{
    if (!value.isDouble()) {
        throwWrongKind(key, "an integer");
    }
    // toInteger() gives the fallback for a fraction and for a number beyond
    // 64 bits; the fallback itself stands only for -2^63.
    constexpr qint64 outOfRange = std::numeric_limits<qint64>::min();
    const qint64 integer = value.toInteger(outOfRange);
    if (integer == outOfRange && value.toDouble() != double(outOfRange)) {
        throwWrongKind(key, "a 64-bit integer");
    }
    return integer;
}

} // namespace

void throwWrongKind(const char *key, const char *expected)
{
    throw ServerApiInvalidDataException(QStringLiteral("member \"%1\" is not %2").arg(QLatin1String(key), QLatin1String(expected)));
}

std::optional<qint64> optionalInt(const QJsonObject &object, const char *key)
{
    const QJsonValue value = member(object, key);
    if (isAbsent(value)) {
        return std::nullopt;
    }
    return toInteger(value, key);
}

qint64 intOr(const QJsonObject &object, const char *key, qint64 fallback)
{
    // The fallback replaces only an absent or null member: {"n": "5"} still throws.
    return optionalInt(object, key).value_or(fallback);
}

qint64 requiredInt(const QJsonObject &object, const char *key)
{
    const auto value = optionalInt(object, key);
    // throwMissing() does not return, so the dereference below is reached only with a value.
    if (!value) {
        throwMissing(key);
    }
    return *value;
}

std::optional<double> optionalNumber(const QJsonObject &object, const char *key)
{
    const QJsonValue value = member(object, key);
    if (isAbsent(value)) {
        return std::nullopt;
    }
    if (!value.isDouble()) {
        throwWrongKind(key, "a number");
    }
    return value.toDouble();
}

std::optional<bool> optionalBool(const QJsonObject &object, const char *key)
{
    const QJsonValue value = member(object, key);
    if (isAbsent(value)) {
        return std::nullopt;
    }
    if (!value.isBool()) {
        throwWrongKind(key, "a boolean");
    }
    return value.toBool();
}

bool requiredBool(const QJsonObject &object, const char *key)
{
    const auto value = optionalBool(object, key);
    if (!value) {
        throwMissing(key);
    }
    return *value;
}

std::optional<QString> optionalString(const QJsonObject &object, const char *key)
{
    const QJsonValue value = member(object, key);
    if (isAbsent(value)) {
        return std::nullopt;
    }
    // The check has to come first: toString() gives an empty string for another kind, which would
    // hide the wrong type.
    if (!value.isString()) {
        throwWrongKind(key, "a string");
    }
    return value.toString();
}

QString stringOr(const QJsonObject &object, const char *key, const QString &fallback)
{
    return optionalString(object, key).value_or(fallback);
}

QString requiredString(const QJsonObject &object, const char *key)
{
    const auto value = optionalString(object, key);
    if (!value) {
        throwMissing(key);
    }
    return *value;
}

std::optional<QJsonObject> optionalObject(const QJsonObject &object, const char *key)
{
    const QJsonValue value = member(object, key);
    if (isAbsent(value)) {
        return std::nullopt;
    }
    if (!value.isObject()) {
        throwWrongKind(key, "an object");
    }
    return value.toObject();
}

QJsonObject requiredObject(const QJsonObject &object, const char *key)
{
    const auto value = optionalObject(object, key);
    if (!value) {
        throwMissing(key);
    }
    return *value;
}

QJsonArray arrayOrEmpty(const QJsonObject &object, const char *key)
{
    const QJsonValue value = member(object, key);
    if (isAbsent(value)) {
        return {};
    }
    if (!value.isArray()) {
        throwWrongKind(key, "a list");
    }
    return value.toArray();
}

// The characters are checked before the conversion because toLongLong() alone also accepts
// surrounding spaces and a leading plus. "-12" passes; "-" fails for want of a digit and "1-2"
// because a minus counts only at index 0. "9223372036854775808" is all digits but one beyond the
// range, so `ok` turns false and the result is none.
std::optional<qint64> parseDecimal(const QString &text)
{
    if (text.isEmpty()) {
        return std::nullopt;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!c.isDigit() && !(i == 0 && c == QLatin1Char('-') && text.size() > 1)) {
            return std::nullopt;
        }
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace json

#pragma once

#include "api/desktop/enum_table.h"
#include "api/desktop/json_reader.h"
#include "api/desktop/json_text_writer.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

// One member of a record as it stands in JSON: its key, how it is read
// (kind, default for an absent member, and the json_reader error for a
// value of the wrong kind) and how it is written. A record is described
// once, as a list of fields in member order, and read and written from
// that list.
template <typename R>
struct JsonField {
    const char *key;
    std::function<void(R &, const QJsonObject &)> read;
    std::function<void(const R &, JsonTextWriter &)> write; // empty: never written
};

template <typename R>
using JsonFields = std::vector<JsonField<R>>;

namespace json {

template <typename R>
R readRecord(const QJsonObject &object, const JsonFields<R> &fields)
{
    R record;
    for (const JsonField<R> &field : fields) {
        field.read(record, object);
    }
    return record;
}

// The members, into the object being written.
template <typename R>
void writeMembers(JsonTextWriter &writer, const R &record, const JsonFields<R> &fields)
{
    for (const JsonField<R> &field : fields) {
        if (field.write) {
            field.write(record, writer);
        }
    }
}

template <typename R>
void writeRecord(JsonTextWriter &writer, const R &record, const JsonFields<R> &fields)
{
    writer.beginObject();
    writeMembers(writer, record, fields);
    writer.endObject();
}

} // namespace json

// The kinds of field. A member absent or null keeps the default given, or
// the record's own when none is.
namespace field {

template <typename R, typename T>
std::function<void(const R &, JsonTextWriter &)> plainWrite(const char *key, T R::*member)
{
    return [key, member](const R &record, JsonTextWriter &writer) { writer.member(key, record.*member); };
}

template <typename R>
JsonField<R> integer(const char *key, qint64 R::*member, qint64 fallback)
{
    return {key, [key, member, fallback](R &record, const QJsonObject &object) {
                record.*member = json::intOr(object, key, fallback);
            },
            plainWrite(key, member)};
}

template <typename R>
JsonField<R> integer(const char *key, std::optional<qint64> R::*member)
{
    return {key, [key, member](R &record, const QJsonObject &object) { record.*member = json::optionalInt(object, key); },
            plainWrite(key, member)};
}

template <typename R>
JsonField<R> number(const char *key, std::optional<double> R::*member)
{
    return {key,
            [key, member](R &record, const QJsonObject &object) { record.*member = json::optionalNumber(object, key); },
            plainWrite(key, member)};
}

template <typename R>
JsonField<R> boolean(const char *key, std::optional<bool> R::*member)
{
    return {key,
            [key, member](R &record, const QJsonObject &object) { record.*member = json::optionalBool(object, key); },
            plainWrite(key, member)};
}

template <typename R>
JsonField<R> boolean(const char *key, bool R::*member, bool fallback)
{
    return {key, [key, member, fallback](R &record, const QJsonObject &object) {
                record.*member = json::optionalBool(object, key).value_or(fallback);
            },
            plainWrite(key, member)};
}

template <typename R>
JsonField<R> text(const char *key, QString R::*member, const QString &fallback = {})
{
    return {key, [key, member, fallback](R &record, const QJsonObject &object) {
                record.*member = json::stringOr(object, key, fallback);
            },
            plainWrite(key, member)};
}

template <typename R>
JsonField<R> text(const char *key, std::optional<QString> R::*member)
{
    return {key,
            [key, member](R &record, const QJsonObject &object) { record.*member = json::optionalString(object, key); },
            plainWrite(key, member)};
}

// Read, never written (a credential kept out of every text we write).
template <typename R>
JsonField<R> secretText(const char *key, std::optional<QString> R::*member)
{
    JsonField<R> field = text(key, member);
    field.write = nullptr;
    return field;
}

// A string-mapped enumeration. `parse` maps a present text (to the enum, or
// to an optional one); an absent member gives `absent`.
template <typename R, typename M, typename E, typename P>
JsonField<R> enumeration(const char *key, M R::*member, const EnumTable<E> &(*table)(), P (*parse)(const QString &),
                         std::type_identity_t<M> absent)
{
    return {key,
            [key, member, parse, absent](R &record, const QJsonObject &object) {
                const auto text = json::optionalString(object, key);
                record.*member = text ? M(parse(*text)) : absent;
            },
            [key, member, table](const R &record, JsonTextWriter &writer) {
                const M &value = record.*member;
                if constexpr (std::is_same_v<M, E>) {
                    writer.member(key, mapKeyOfValue(table(), value));
                } else {
                    writer.member(key, value ? mapKeyOfValue(table(), *value) : std::nullopt);
                }
            }};
}

// A nested object, read by S::fromJson and written by S::write.
template <typename R, typename S>
JsonField<R> nested(const char *key, std::optional<S> R::*member)
{
    return {key,
            [key, member](R &record, const QJsonObject &object) {
                const auto value = json::optionalObject(object, key);
                record.*member = value ? std::optional<S>(S::fromJson(*value)) : std::nullopt;
            },
            [key, member](const R &record, JsonTextWriter &writer) {
                writer.key(key);
                if (record.*member) {
                    (record.*member)->write(writer);
                } else {
                    writer.null();
                }
            }};
}

template <typename R, typename S>
JsonField<R> requiredNested(const char *key, S R::*member)
{
    return {key,
            [key, member](R &record, const QJsonObject &object) {
                record.*member = S::fromJson(json::requiredObject(object, key));
            },
            [key, member](const R &record, JsonTextWriter &writer) {
                writer.key(key);
                (record.*member).write(writer);
            }};
}

// A list of objects; absent or null gives an empty list.
template <typename R, typename S>
JsonField<R> list(const char *key, QList<S> R::*member)
{
    return {key,
            [key, member](R &record, const QJsonObject &object) {
                record.*member = json::objectList(object, key, &S::fromJson);
            },
            [key, member](const R &record, JsonTextWriter &writer) {
                writer.key(key);
                writer.beginArray();
                for (const S &element : record.*member) {
                    element.write(writer);
                }
                writer.endArray();
            }};
}

// A record whose members stand in the enclosing object, beside its own.
template <typename R, typename S>
JsonField<R> inlined(S R::*member, const JsonFields<S> &(*fields)())
{
    return {"", [member, fields](R &record, const QJsonObject &object) {
                record.*member = json::readRecord(object, fields());
            },
            [member, fields](const R &record, JsonTextWriter &writer) {
                json::writeMembers(writer, record.*member, fields());
            }};
}

} // namespace field

#pragma once

#include "json/enum_table.h"
#include "json/fast_json_value.h"
#include "json/json_reader.h"
#include "json/json_text_writer.h"
#include "json/utf8_text.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <string_view>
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
    // Reads a present, non-null value that FastJsonParser parsed; false for
    // a value it does not take. Empty: a record holding this member is left
    // to `read`.
    std::function<bool(R &, const FastJsonValue &)> readFast = {};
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

namespace detail {

// The index of the field named `key`, searched from `from` on: members
// mostly come in the fields' order.
template <typename R>
std::optional<size_t> fieldIndex(const JsonFields<R> &fields, std::string_view key, size_t from)
{
    for (size_t step = 0; step < fields.size(); ++step) {
        const size_t index = (from + step) % fields.size();
        if (key == fields[index].key) {
            return index;
        }
    }
    return std::nullopt;
}

template <typename R>
bool readsFast(const JsonFields<R> &fields)
{
    for (const JsonField<R> &field : fields) {
        if (field.key[0] == '\0' || !field.readFast) {
            return false;
        }
    }
    return fields.size() <= 64;
}

} // namespace detail

// The record read from a value FastJsonParser parsed, equal to what
// readRecord gives for the same text; none when the record holds anything
// the fast readers do not take (a value of another kind, a key given twice,
// a field without a fast reader), which is then left to readRecord. A
// member absent or null is read as `read` reads an object without it.
template <typename R>
std::optional<R> readRecordFast(const FastJsonValue &value, const JsonFields<R> &fields)
{
    if (!detail::readsFast(fields)) {
        return std::nullopt;
    }
    R record;
    quint64 seen = 0;
    quint64 given = 0; // seen and not null
    size_t next = 0;
    const bool read = value.forEachMember([&](std::string_view key, const FastJsonValue &member) {
        const auto index = detail::fieldIndex(fields, key, next);
        if (!index) {
            return true;
        }
        const quint64 bit = quint64(1) << *index;
        if (seen & bit) {
            return false;
        }
        seen |= bit;
        next = *index + 1;
        if (member.isNull()) {
            return true;
        }
        given |= bit;
        return fields[*index].readFast(record, member);
    });
    if (!read) {
        return std::nullopt;
    }
    try {
        const QJsonObject without;
        for (size_t index = 0; index < fields.size(); ++index) {
            if (!(given & (quint64(1) << index))) {
                fields[index].read(record, without);
            }
        }
    } catch (const ServerApiInvalidDataException &) {
        return std::nullopt;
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

// Stores a value read, when there is one; whether there was.
template <typename T, typename V>
bool storeRead(T &target, std::optional<V> read)
{
    if (read) {
        target = std::move(*read);
    }
    return read.has_value();
}

// The fast reader storing what `read` (a FastJsonValue read) gives.
template <typename R, typename T, typename V>
std::function<bool(R &, const FastJsonValue &)> plainReadFast(T R::*member, std::optional<V> (FastJsonValue::*read)() const)
{
    return [member, read](R &record, const FastJsonValue &value) {
        return storeRead(record.*member, (value.*read)());
    };
}

// The fast reader of a text member, stored as `map` makes it (an
// enumeration, a number).
template <typename R, typename T, typename F>
std::function<bool(R &, const FastJsonValue &)> textReadFast(T R::*member, F map)
{
    return [member, map](R &record, const FastJsonValue &value) {
        const auto text = value.string();
        if (text) {
            record.*member = map(*text);
        }
        return text.has_value();
    };
}

template <typename R>
JsonField<R> integer(const char *key, qint64 R::*member, qint64 fallback)
{
    return {key,
            [key, member, fallback](R &record, const QJsonObject &object) {
                record.*member = json::intOr(object, key, fallback);
            },
            plainWrite(key, member), plainReadFast(member, &FastJsonValue::integer)};
}

template <typename R>
JsonField<R> integer(const char *key, std::optional<qint64> R::*member)
{
    return {key, [key, member](R &record, const QJsonObject &object) { record.*member = json::optionalInt(object, key); },
            plainWrite(key, member), plainReadFast(member, &FastJsonValue::integer)};
}

template <typename R>
JsonField<R> number(const char *key, std::optional<double> R::*member)
{
    return {key,
            [key, member](R &record, const QJsonObject &object) { record.*member = json::optionalNumber(object, key); },
            plainWrite(key, member), plainReadFast(member, &FastJsonValue::number)};
}

template <typename R>
JsonField<R> boolean(const char *key, std::optional<bool> R::*member)
{
    return {key,
            [key, member](R &record, const QJsonObject &object) { record.*member = json::optionalBool(object, key); },
            plainWrite(key, member), plainReadFast(member, &FastJsonValue::boolean)};
}

template <typename R>
JsonField<R> boolean(const char *key, bool R::*member, bool fallback)
{
    return {key,
            [key, member, fallback](R &record, const QJsonObject &object) {
                record.*member = json::optionalBool(object, key).value_or(fallback);
            },
            plainWrite(key, member), plainReadFast(member, &FastJsonValue::boolean)};
}

template <typename R>
JsonField<R> text(const char *key, QString R::*member, const QString &fallback = {})
{
    return {key,
            [key, member, fallback](R &record, const QJsonObject &object) {
                record.*member = json::stringOr(object, key, fallback);
            },
            plainWrite(key, member), plainReadFast(member, &FastJsonValue::string)};
}

template <typename R>
JsonField<R> text(const char *key, std::optional<QString> R::*member)
{
    return {key,
            [key, member](R &record, const QJsonObject &object) { record.*member = json::optionalString(object, key); },
            plainWrite(key, member), plainReadFast(member, &FastJsonValue::string)};
}

// A text held as UTF-8 bytes: half the memory of a QString for the long
// ASCII texts of icons.
template <typename R>
JsonField<R> utf8Text(const char *key, std::optional<Utf8Text> R::*member)
{
    return {key,
            [key, member](R &record, const QJsonObject &object) {
                const auto text = json::optionalString(object, key);
                record.*member = text ? std::optional(Utf8Text(text->toUtf8())) : std::nullopt;
            },
            [key, member](const R &record, JsonTextWriter &writer) {
                const std::optional<Utf8Text> &text = record.*member;
                writer.member(key, text ? std::optional(text->bytes()) : std::nullopt);
            },
            plainReadFast(member, &FastJsonValue::utf8Text)};
}

// Read, never written (a credential kept out of every text we write).
template <typename R>
JsonField<R> secretText(const char *key, std::optional<QString> R::*member)
{
    JsonField<R> field = text(key, member);
    field.write = nullptr;
    return field;
}

// A whole number, or the decimal text of one ("12" reads as 12); any other
// text is an error.
template <typename R>
JsonField<R> integerOrDecimalText(const char *key, qint64 R::*member, qint64 fallback)
{
    const auto fromText = [key](const QString &text) {
        const auto parsed = json::parseDecimal(text);
        if (!parsed) {
            json::throwWrongKind(key, "a decimal integer text");
        }
        return *parsed;
    };
    return {key,
            [key, member, fallback, fromText](R &record, const QJsonObject &object) {
                const QJsonValue value = object.value(QLatin1String(key));
                record.*member = value.isString() ? fromText(value.toString()) : json::intOr(object, key, fallback);
            },
            plainWrite(key, member),
            [member](R &record, const FastJsonValue &value) {
                if (const auto integer = value.integer()) {
                    record.*member = *integer;
                    return true;
                }
                const auto text = value.string();
                const auto parsed = text ? json::parseDecimal(*text) : std::nullopt;
                if (parsed) {
                    record.*member = *parsed;
                }
                return parsed.has_value();
            }};
}

// A decimal text, written as the number; a text that is not one reads as
// none.
template <typename R>
JsonField<R> decimalText(const char *key, std::optional<qint64> R::*member)
{
    return {key,
            [key, member](R &record, const QJsonObject &object) {
                const auto text = json::optionalString(object, key);
                record.*member = text ? json::parseDecimal(*text) : std::nullopt;
            },
            plainWrite(key, member), textReadFast(member, json::parseDecimal)};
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
            },
            textReadFast(member, [parse](const QString &text) { return M(parse(text)); })};
}

// The fast reader of a nested record: S::fromFastJson, when S has one.
template <typename S>
std::function<bool(S &, const FastJsonValue &)> nestedReadFast()
{
    if constexpr (requires(const FastJsonValue &value) { S::fromFastJson(value); }) {
        return [](S &nested, const FastJsonValue &value) { return storeRead(nested, S::fromFastJson(value)); };
    } else {
        return {};
    }
}

// A nested object, read by S::fromJson (and S::fromFastJson) and written by
// S::write.
template <typename R, typename S>
JsonField<R> nested(const char *key, std::optional<S> R::*member)
{
    JsonField<R> field{key,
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
    if (const auto readNested = nestedReadFast<S>()) {
        field.readFast = [member, readNested](R &record, const FastJsonValue &value) {
            return readNested((record.*member).emplace(), value);
        };
    }
    return field;
}

template <typename R, typename S>
JsonField<R> requiredNested(const char *key, S R::*member)
{
    JsonField<R> field{key,
                       [key, member](R &record, const QJsonObject &object) {
                           record.*member = S::fromJson(json::requiredObject(object, key));
                       },
                       [key, member](const R &record, JsonTextWriter &writer) {
                           writer.key(key);
                           (record.*member).write(writer);
                       }};
    if (const auto readNested = nestedReadFast<S>()) {
        field.readFast = [member, readNested](R &record, const FastJsonValue &value) {
            return readNested(record.*member, value);
        };
    }
    return field;
}

// A list of objects; absent or null gives an empty list.
template <typename R, typename S>
JsonField<R> list(const char *key, QList<S> R::*member)
{
    JsonField<R> field{key,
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
    if (const auto readElement = nestedReadFast<S>()) {
        field.readFast = [member, readElement](R &record, const FastJsonValue &value) {
            QList<S> &list = record.*member;
            return value.forEachElement([&](const FastJsonValue &element) {
                return readElement(list.emplace_back(), element);
            });
        };
    }
    return field;
}

// A record whose members stand in the enclosing object, beside its own.
// Records holding one are read by readRecord only.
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

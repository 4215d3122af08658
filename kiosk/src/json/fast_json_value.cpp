/*
 * Reads simdjson elements through an untyped pointer, so the header needs no simdjson type. Each
 * typed read checks the element's kind before converting it, and answers none or false on a
 * mismatch instead of converting. Objects and arrays are walked by callbacks, which can stop the
 * walk by answering false.
 */
#include "json/fast_json_value.h"

#include <simdjson.h>

namespace {

const simdjson::dom::element &elementOf(const void *element)
{
    // The cast is unchecked: the pointer must come from a live simdjson element.
    return *static_cast<const simdjson::dom::element *>(element);
}

} // namespace

bool FastJsonValue::isNull() const
{
    return elementOf(m_element).is_null();
}

std::optional<qint64> FastJsonValue::integer() const
{
    const auto &element = elementOf(m_element);
    // 5 is INT64 and is taken; 5.0 is DOUBLE and gives none.
    if (element.type() != simdjson::dom::element_type::INT64) {
        return std::nullopt;
    }
    return qint64(int64_t(element));
}

// A number beyond the signed 64-bit range is read differently by the two
// parsers on its way to a double, so it is not taken here.
std::optional<double> FastJsonValue::number() const
{
    const auto &element = elementOf(m_element);
    switch (element.type()) {
    case simdjson::dom::element_type::INT64:
        return double(int64_t(element));
    case simdjson::dom::element_type::DOUBLE:
        return double(element);
    // 9223372036854775808, one above the signed maximum, is typed UINT64 and ends here, as do
    // values that are not numbers.
    default:
        return std::nullopt;
    }
}

std::optional<bool> FastJsonValue::boolean() const
{
    const auto &element = elementOf(m_element);
    if (element.type() != simdjson::dom::element_type::BOOL) {
        return std::nullopt;
    }
    return bool(element);
}

std::optional<QString> FastJsonValue::string() const
{
    const auto &element = elementOf(m_element);
    if (element.type() != simdjson::dom::element_type::STRING) {
        return std::nullopt;
    }
    const std::string_view text(element);
    // The explicit size keeps text after an embedded null character.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::optional<Utf8Text> FastJsonValue::utf8Text() const
{
    const auto &element = elementOf(m_element);
    if (element.type() != simdjson::dom::element_type::STRING) {
        return std::nullopt;
    }
    const std::string_view text(element);
    // Copies the bytes, so the result stays valid after the parser's buffer is reused.
    return Utf8Text(QByteArray(text.data(), qsizetype(text.size())));
}

bool FastJsonValue::forEachMember(
    const std::function<bool(std::string_view key, const FastJsonValue &value)> &visit) const
{
    const auto &element = elementOf(m_element);
    if (element.type() != simdjson::dom::element_type::OBJECT) {
        return false;
    }
    for (const simdjson::dom::key_value_pair member : simdjson::dom::object(element)) {
        // The value points at the loop variable, so a visitor must not keep it beyond its call.
        if (!visit(member.key, FastJsonValue(&member.value))) {
            return false;
        }
    }
    // An empty object also gives true, without a visit.
    return true;
}

bool FastJsonValue::forEachElement(const std::function<bool(const FastJsonValue &element)> &visit) const
{
    const auto &element = elementOf(m_element);
    if (element.type() != simdjson::dom::element_type::ARRAY) {
        return false;
    }
    for (const simdjson::dom::element item : simdjson::dom::array(element)) {
        // A refused element ends the walk; the effects of earlier visits remain.
        if (!visit(FastJsonValue(&item))) {
            return false;
        }
    }
    return true;
}

#pragma once

#include "json/utf8_text.h"

#include <QString>

#include <functional>
#include <optional>
#include <string_view>

// One value of a document that FastJsonParser has parsed, read in place.
// Each read answers only for a value of exactly the kind it names, as the
// daemon writes it: integer() only for a whole number written without a
// fraction or exponent, number() for any number within 64 bits, and so on.
// Anything else gives none (or false), and the caller then leaves the record
// to the full decoding, which gives the usual errors.
// Valid only during the FastJsonParser::parse call that handed it out.
class FastJsonValue {
public:
    explicit FastJsonValue(const void *element) : m_element(element) {}

    bool isNull() const;
    std::optional<qint64> integer() const;
    std::optional<double> number() const;
    std::optional<bool> boolean() const;
    std::optional<QString> string() const;
    std::optional<Utf8Text> utf8Text() const; // a string, unescaped, as UTF-8

    // Visits an object's members in order (keys as unescaped UTF-8); false
    // when this is no object or a visit answered false.
    bool forEachMember(const std::function<bool(std::string_view key, const FastJsonValue &value)> &visit) const;
    // Visits an array's elements in order; false when this is no array or a
    // visit answered false.
    bool forEachElement(const std::function<bool(const FastJsonValue &element)> &visit) const;

private:
    const void *m_element; // a simdjson::dom::element
};

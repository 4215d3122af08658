#pragma once

#include "json/fast_json_value.h"

#include <QByteArrayView>

#include <functional>
#include <memory>

// A validating JSON parser (simdjson's DOM) that reads records straight from
// the bytes: strings become QString once, with no intermediate QJsonValue.
// It takes only what QJsonDocument takes as well; a text it refuses is left
// to QJsonDocument. One parser is reused for many texts, one at a time.
class FastJsonParser {
public:
    FastJsonParser();
    ~FastJsonParser();
    FastJsonParser(const FastJsonParser &) = delete;
    FastJsonParser &operator=(const FastJsonParser &) = delete;

    // Parses `text` and hands its root to `use`; false when the text is not
    // one the parser takes, or `use` answered false. `readable` is how many
    // bytes from text.data() on may be read (the parser reads a little past
    // the end of the text); when it leaves too few, the text is copied.
    bool parse(QByteArrayView text, qsizetype readable, const std::function<bool(const FastJsonValue &root)> &use);

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

#include "json/fast_json_parser.h"

#include <simdjson.h>

namespace {

// Deep enough for any record of ours, and well within QJsonDocument's own
// limit, so that a text taken here is one it takes too.
constexpr size_t maxDepth = 256;

} // namespace

struct FastJsonParser::Parts {
    simdjson::dom::parser parser;
};

FastJsonParser::FastJsonParser() : m_parts(std::make_unique<Parts>())
{
    // A parser that could not allocate refuses every text, which is safe.
    [[maybe_unused]] const simdjson::error_code allocated = m_parts->parser.allocate(64 * 1024, maxDepth);
}

FastJsonParser::~FastJsonParser() = default;

bool FastJsonParser::parse(QByteArrayView text, qsizetype readable,
                           const std::function<bool(const FastJsonValue &root)> &use)
{
    const bool padded = readable - text.size() >= qsizetype(simdjson::SIMDJSON_PADDING);
    simdjson::dom::element root;
    const auto error = m_parts->parser
                           .parse(text.data(), size_t(text.size()), /* copy into a padded buffer: */ !padded)
                           .get(root);
    return !error && use(FastJsonValue(&root));
}

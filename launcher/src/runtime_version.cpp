/*
 * Turns dotted version text into a RuntimeVersion, orders versions, and derives the minimum
 * runtime to ask for. Malformed text never throws: parsing gives an empty optional, which the
 * default minimum treats like a version outside 19.x. The comparison looks at the numbers alone,
 * so satisfies() checks presence first.
 */
#include "runtime_version.h"

#include "text_format.h"

#include <limits>
#include <vector>

namespace zp::launcher {

std::string RuntimeVersion::text() const
{
    if (!present) {
        return "missing";
    }
    return formatText("{}.{}.{}", major, minor, build);
}

bool RuntimeVersion::satisfies(const RuntimeVersion &target) const
{
    // A missing version holds 0.0.0, so without the presence check it would satisfy a target of
    // 0.0.0.
    return present && compareNumbers(*this, target) != std::strong_ordering::less;
}

std::strong_ordering compareNumbers(const RuntimeVersion &left, const RuntimeVersion &right)
{
    if (auto order = left.major <=> right.major; order != 0) {
        return order;
    }
    if (auto order = left.minor <=> right.minor; order != 0) {
        return order;
    }
    return left.build <=> right.build;
}

namespace {

std::optional<std::uint32_t> parseNumber(std::string_view digits)
{
    if (digits.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // Checked after each digit, so the 64-bit value cannot wrap however long the text is:
        // 4294967295 passes, 4294967296 is refused.
        if (value > std::numeric_limits<std::uint32_t>::max()) {
            return std::nullopt;
        }
    }
    return static_cast<std::uint32_t>(value);
}

} // namespace

std::optional<RuntimeVersion> parseVersionText(std::string_view text)
{
    if (!text.empty() && text.front() == 'v') {
        text.remove_prefix(1);
    }
    std::vector<std::uint32_t> numbers;
    while (true) {
        const auto dot = text.find('.');
        // Without a further dot this takes the rest of the text. Empty pieces, as in "14..0" or
        // "14.44.", fail in parseNumber.
        const auto number = parseNumber(text.substr(0, dot));
        if (!number) {
            return std::nullopt;
        }
        numbers.push_back(*number);
        if (dot == std::string_view::npos) {
            break;
        }
        text.remove_prefix(dot + 1);
    }
    if (numbers.size() != 3 && numbers.size() != 4) {
        return std::nullopt;
    }
    return RuntimeVersion::of(numbers[0], numbers[1], numbers[2]);
}

RuntimeVersion defaultMinimum(std::string_view builtInVersionText)
{
    const auto toolset = parseVersionText(builtInVersionText);
    if (toolset && toolset->major == 19) {
        // "19.44.35230.0" gives 14.44.0: the toolset's build is dropped, so every 14.44 build
        // meets the minimum.
        return RuntimeVersion::of(14, toolset->minor, 0);
    }
    return RuntimeVersion::of(14, 0, 0);
}

RuntimeVersion effectiveMinimum(const std::optional<RuntimeVersion> &given, std::string_view builtInVersionText)
{
    return given ? *given : defaultMinimum(builtInVersionText);
}

} // namespace zp::launcher

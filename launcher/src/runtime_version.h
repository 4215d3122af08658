#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zp::launcher {

// A runtime library or redistributable version: major.minor.build, or missing.
struct RuntimeVersion {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t build = 0;
    bool present = false;

    static RuntimeVersion missing() { return {}; }
    static RuntimeVersion of(std::uint32_t major, std::uint32_t minor, std::uint32_t build)
    {
        return {major, minor, build, true};
    }

    // "14.44.35211", or "missing".
    std::string text() const;
    // Present and not below the target (all three numbers compared).
    bool satisfies(const RuntimeVersion &target) const;

    bool operator==(const RuntimeVersion &) const = default;
};

// Orders present versions by major, minor, build.
std::strong_ordering compareNumbers(const RuntimeVersion &left, const RuntimeVersion &right);

// Parses "14.44.0", "v14.44.35211.0": an optional leading "v", then three or
// four decimal numbers of at most 32 bits separated by single dots. The
// fourth number is accepted and dropped.
std::optional<RuntimeVersion> parseVersionText(std::string_view text);

// The version text of the redistributable this launcher is built with.
inline constexpr std::string_view builtInRedistVersionText = "19.44.35230.0";

// The minimum runtime when none is given: 14.<minor>.0 for a 19.x toolset
// version text, 14.0.0 otherwise.
RuntimeVersion defaultMinimum(std::string_view builtInVersionText = builtInRedistVersionText);

RuntimeVersion effectiveMinimum(const std::optional<RuntimeVersion> &given,
                                std::string_view builtInVersionText = builtInRedistVersionText);

} // namespace zp::launcher

#pragma once

// Fills "{}" placeholders in order, like the launcher's message texts expect.
// Numbers are written in decimal; hexText() gives the "0x{:08X}" form.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace zp::launcher {

inline std::string textOf(std::string_view text) { return std::string(text); }
inline std::string textOf(const std::string &text) { return text; }
inline std::string textOf(const char *text) { return text; }
template <std::integral Number>
std::string textOf(Number number) { return std::to_string(number); }

// "0x" followed by eight upper-case hexadecimal digits.
std::string hexText(std::uint32_t value);

namespace detail {
inline void appendFilled(std::string &out, std::string_view &pattern, const std::string &value)
{
    const auto at = pattern.find("{}");
    if (at == std::string_view::npos) {
        return;
    }
    out.append(pattern.substr(0, at));
    out.append(value);
    pattern.remove_prefix(at + 2);
}
} // namespace detail

template <typename... Args>
std::string formatText(std::string_view pattern, const Args &...args)
{
    std::string out;
    (detail::appendFilled(out, pattern, textOf(args)), ...);
    out.append(pattern);
    return out;
}

} // namespace zp::launcher

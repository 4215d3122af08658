/*
 * Writes a 32-bit value as fixed-width hexadecimal: 1053 becomes "0x0000041D".
 */
#include "text_format.h"

#include <cstdio>

namespace zp::launcher {

std::string hexText(std::uint32_t value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "0x%08X", static_cast<unsigned>(value));
    return buffer;
}

} // namespace zp::launcher

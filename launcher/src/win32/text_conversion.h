#pragma once

#include <string>
#include <string_view>

namespace zp::launcher::win32 {

std::wstring toWide(std::string_view utf8);
std::string toUtf8(std::wstring_view wide);

// Writes bytes to standard output or standard error as they are (no
// line-ending translation).
void writeStandardOutput(std::string_view bytes);
void writeStandardError(std::string_view bytes);

} // namespace zp::launcher::win32

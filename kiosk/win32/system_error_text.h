#pragma once

#include <string>

// The system's text for a Win32 error code, followed by the code in
// parentheses, e.g. "File not found. (2)".
std::wstring systemErrorText(unsigned long code);

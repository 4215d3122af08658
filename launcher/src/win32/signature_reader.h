#pragma once

// Reads the Authenticode signature of an open file. The shipped program links
// the real check (authenticode_signature_reader.cpp); only a test build links
// another one.

#include "launcher_system.h"

#include <windows.h>

#include <string>

namespace zp::launcher::win32 {

SignatureReading readFileSignature(const std::wstring &path, HANDLE file);

} // namespace zp::launcher::win32

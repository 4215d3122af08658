#pragma once

// Writes a minidump when the process fails with an unhandled exception.

#include <string>

namespace zp::crash::win32 {

// The code of the exception that abort() and an uncaught C++ exception
// raise once the writer is set (STATUS_FATAL_APP_EXIT).
constexpr unsigned long abortExceptionCode = 0x40000015;

class CrashDumpWriter {
public:
    // Sets the process's unhandled-exception filter: a failure writes
    // "<program>-YYYYMMDD-HHMMSS-<process id>.dmp" (local time) into
    // `folder`, which must exist, and then removes all but the newest
    // keptDumps dumps of `program` there; abort() and an uncaught C++
    // exception raise abortExceptionCode and are written the same way. Call once, early. Returns false,
    // and sets nothing, when the folder is empty or dbghelp.dll cannot be
    // loaded from the system folder.
    static bool install(const std::wstring &folder, const std::wstring &program);

    // Removes all but the newest keptDumps dumps of `program` in `folder`;
    // other files, folders and links are left alone.
    static void removeOldDumps(const std::wstring &folder, const std::wstring &program);
};

} // namespace zp::crash::win32

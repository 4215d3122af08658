#pragma once

// Names of crash dumps: "<program>-YYYYMMDD-HHMMSS-<process id>.dmp".
// Plain C++ without Windows headers, so that the rules are tested anywhere.

#include <cstddef>
#include <string>

namespace zp::crash {

struct DumpTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Writes the name into `buffer` without allocating (it runs while the
// process is failing). Returns false, with an empty buffer, when the name
// does not fit.
bool formatDumpFileName(wchar_t *buffer, std::size_t size, const wchar_t *program, const DumpTime &time,
                        unsigned long processId);

// Whether a file name is a dump of `program` in the form above.
bool isDumpOf(const std::wstring &fileName, const std::wstring &program);

} // namespace zp::crash

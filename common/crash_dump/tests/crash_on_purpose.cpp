// A test program that fails on purpose with the crash dump writer set, as
// kiosk.exe and zpservicelauncher.exe set it. The shipped programs have no
// way to fail on purpose.
//   crash_on_purpose.exe FOLDER          writes through a null pointer: its
//                                        dump goes into FOLDER, then it ends
//                                        with the access violation's code
//   crash_on_purpose.exe FOLDER abort    calls abort() instead
//   crash_on_purpose.exe FOLDER throw    lets a C++ exception escape instead

#include "crash_dump_writer.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

// Writes through a null pointer. Not inlined, so that the dump names it.
__attribute__((noinline)) void crashOnPurpose(volatile int *target)
{
    *target = 42;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    const std::wstring how = argc == 3 ? argv[2] : L"";
    if (argc < 2 || argc > 3 || (argc == 3 && how != L"abort" && how != L"throw")) {
        std::fputs("usage: crash_on_purpose FOLDER [abort|throw]\n", stderr);
        return 2;
    }
    if (!zp::crash::win32::CrashDumpWriter::install(argv[1], L"crash_on_purpose")) {
        std::fputs("crash_on_purpose: the crash dump writer is not set\n", stderr);
        return 3;
    }
    if (how == L"abort") {
        std::abort();
    }
    if (how == L"throw") {
        throw std::runtime_error("escaping on purpose");
    }
    volatile int *nowhere = nullptr;
    crashOnPurpose(nowhere);
    return 0;
}

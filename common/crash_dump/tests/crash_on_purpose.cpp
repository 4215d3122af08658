// A test program that fails on purpose with the crash dump writer set, as
// kiosk.exe and zpservicelauncher.exe set it. The shipped programs have no
// way to fail on purpose.
//   crash_on_purpose.exe FOLDER     writes its dump into FOLDER, then ends
//                                   with the access violation's code

#include "crash_dump_writer.h"

#include <cstdio>

namespace {

// Writes through a null pointer. Not inlined, so that the dump names it.
__attribute__((noinline)) void crashOnPurpose(volatile int *target)
{
    *target = 42;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc != 2) {
        std::fputs("usage: crash_on_purpose FOLDER\n", stderr);
        return 2;
    }
    if (!zp::crash::win32::CrashDumpWriter::install(argv[1], L"crash_on_purpose")) {
        std::fputs("crash_on_purpose: the crash dump writer is not set\n", stderr);
        return 3;
    }
    volatile int *nowhere = nullptr;
    crashOnPurpose(nowhere);
    return 0;
}

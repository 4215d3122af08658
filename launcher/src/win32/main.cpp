// zpservicelauncher: brings the VC++ runtime up to its minimum and starts the
// client services, as a Windows service or, with --console, in the foreground.

#include "crash_dump_writer.h"
#include "launch_sequence.h"
#include "launcher_log.h"
#include "launcher_options.h"
#include "safe_folder.h"
#include "service_host.h"
#include "text_conversion.h"
#include "unique_handle.h"
#include "win32_launcher_system.h"

#include <windows.h>

#include <string>
#include <vector>

using namespace zp::launcher;
using namespace zp::launcher::win32;

namespace {

// The console control handler receives no context: it only sets this event.
HANDLE consoleStopEvent = nullptr;

BOOL WINAPI consoleControlHandler(DWORD)
{
    SetEvent(consoleStopEvent);
    return TRUE; // handled: the process ends through the sequence's stop path
}

std::uint32_t runLaunchSequence(const LauncherOptions &options, HANDLE stopEvent)
{
    Win32LauncherSystem system(stopEvent);
    LauncherLog log(system, options);
    LaunchSequence sequence(system, log, options, effectiveMinimum(options.minimum));
    return sequence.run();
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);

    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.push_back(toUtf8(argv[i]));
    }
    const auto parsed = parseCommandLine(arguments);
    if (!parsed) {
        writeStandardError(usageText);
        return 1;
    }
    const LauncherOptions options = *parsed;
    // A failure leaves a dump beside the log, in the checked log folder only.
    zp::crash::win32::CrashDumpWriter::install(safeLogFolder(toWide(options.logFolder)), L"zpservicelauncher");

    UniqueKernelHandle stopEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!stopEvent) {
        return 1;
    }

    if (options.console) {
        consoleStopEvent = stopEvent.get();
        SetConsoleCtrlHandler(&consoleControlHandler, TRUE);
        return static_cast<int>(runLaunchSequence(options, stopEvent.get()));
    }

    ServiceHost host(toWide(options.serviceName), stopEvent.get(),
                     [&options, &stopEvent] { return runLaunchSequence(options, stopEvent.get()); });
    if (!host.run()) {
        writeStandardError(notStartedAsServiceText);
        writeStandardError(usageText);
        return 1;
    }
    return 0;
}

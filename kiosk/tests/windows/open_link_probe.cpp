// Opens a link the way the desktop does: the kiosk's own registration of the
// link handler for the current user, then the shell's "open" of the link,
// which puts the link into the registered command line. Waits for the started
// program until it ends or the stop file appears, then ends it.
//   open_link_probe.exe PROGRAM LINK STOP_FILE
// Prints "started", then "exit code N" or "stopped"; exits 0 when the program
// was started.
#include "link_handler.h"

#include <windows.h>

#include <shellapi.h>

#include <cstdio>

int wmain(int argc, wchar_t **argv)
{
    if (argc != 4) {
        std::fwprintf(stderr, L"usage: open_link_probe PROGRAM LINK STOP_FILE\n");
        return 2;
    }
    const LSTATUS registered = registerLinkHandler(userClassesPath(), L"zephrin-kiosk", L"Zephrin Kiosk", argv[1]);
    if (registered != ERROR_SUCCESS) {
        std::fwprintf(stderr, L"cannot register the link handler: %ld\n", static_cast<long>(registered));
        return 1;
    }
    SHELLEXECUTEINFOW open{};
    open.cbSize = sizeof open;
    open.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    open.lpVerb = L"open";
    open.lpFile = argv[2];
    open.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&open) || open.hProcess == nullptr) {
        std::fwprintf(stderr, L"the shell did not start the handler: %lu\n", GetLastError());
        return 1;
    }
    std::printf("started\n");
    std::fflush(stdout);
    while (WaitForSingleObject(open.hProcess, 100) == WAIT_TIMEOUT) {
        if (GetFileAttributesW(argv[3]) != INVALID_FILE_ATTRIBUTES) {
            TerminateProcess(open.hProcess, 1);
            WaitForSingleObject(open.hProcess, INFINITE);
            CloseHandle(open.hProcess);
            std::printf("stopped\n");
            return 0;
        }
    }
    DWORD code = 0;
    GetExitCodeProcess(open.hProcess, &code);
    CloseHandle(open.hProcess);
    std::printf("exit code %lu\n", static_cast<unsigned long>(code));
    return 0;
}

// Opens a link the way the desktop does: the kiosk's own registration of the
// link handler for the current user, then the registered command line with
// "%1" replaced by the link, as Windows' shell fills it. (Wine's shell does
// not read the user's own classes, so the probe fills it itself.) Waits for
// the started program until it ends or the stop file appears, then ends it.
//   open_link_probe.exe PROGRAM LINK STOP_FILE
// Prints the command line, then "exit code N" or "stopped"; exits 0 when the
// program was started.
#include "link_handler.h"
#include "registry_key.h"

#include <windows.h>

#include <cstdio>

namespace {

constexpr wchar_t scheme[] = L"zephrin-kiosk";

std::wstring registeredCommand()
{
    RegistryKey key;
    std::optional<std::wstring> command;
    if (key.open(HKEY_CURRENT_USER, std::wstring(userClassesPath()) + L"\\" + scheme + L"\\shell\\open\\command",
                 KEY_READ) == ERROR_SUCCESS) {
        key.readString(L"", command);
    }
    return command.value_or(std::wstring());
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc != 4) {
        std::fwprintf(stderr, L"usage: open_link_probe PROGRAM LINK STOP_FILE\n");
        return 2;
    }
    const LSTATUS registered = registerLinkHandler(userClassesPath(), scheme, L"Zephrin Kiosk", argv[1]);
    if (registered != ERROR_SUCCESS) {
        std::fwprintf(stderr, L"cannot register the link handler: %ld\n", static_cast<long>(registered));
        return 1;
    }
    std::wstring command = registeredCommand();
    const std::size_t placeholder = command.find(L"%1");
    if (placeholder == std::wstring::npos) {
        std::fwprintf(stderr, L"the registered command has no %%1: %ls\n", command.c_str());
        return 1;
    }
    command.replace(placeholder, 2, argv[2]);
    std::wprintf(L"command line: %ls\n", command.c_str());
    std::fflush(stdout);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::fwprintf(stderr, L"cannot start the handler: %lu\n", GetLastError());
        return 1;
    }
    CloseHandle(process.hThread);
    while (WaitForSingleObject(process.hProcess, 100) == WAIT_TIMEOUT) {
        if (GetFileAttributesW(argv[3]) != INVALID_FILE_ATTRIBUTES) {
            TerminateProcess(process.hProcess, 1);
            WaitForSingleObject(process.hProcess, INFINITE);
            CloseHandle(process.hProcess);
            std::printf("stopped\n");
            return 0;
        }
    }
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    std::printf("exit code %lu\n", static_cast<unsigned long>(code));
    return 0;
}

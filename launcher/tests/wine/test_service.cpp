// A small Windows service for the launcher's Wine tests.
//   test_service.exe run             reaches running and stays until stopped
//   test_service.exe stop-with CODE  reports start pending, then stopped with CODE
#include <windows.h>

#include <cwchar>
#include <cwctype>
#include <string>

namespace {

SERVICE_STATUS_HANDLE statusHandle = nullptr;
HANDLE stopEvent = nullptr;
// wmain sets this and the exit code before the dispatcher starts serviceMain on another thread, so
// they need no lock.
bool stopsAtStart = false;
DWORD startExitCode = 0;
// The dispatcher ignores this name for a service with its own process; the real one arrives in
// argv[0]. It is a writable array because the table takes a non-const pointer.
wchar_t serviceName[] = L"";

void report(DWORD state, DWORD exitCode)
{
    SERVICE_STATUS status{};
    status.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
    status.dwCurrentState = state;
    // Stop is accepted only while running, so none arrives during the start.
    status.dwControlsAccepted = state == SERVICE_RUNNING ? SERVICE_ACCEPT_STOP : 0;
    status.dwWin32ExitCode = exitCode;
    status.dwWaitHint = state == SERVICE_START_PENDING ? 5000 : 0;
    SetServiceStatus(statusHandle, &status);
}

DWORD WINAPI handler(DWORD control, DWORD, LPVOID, LPVOID)
{
    if (control == SERVICE_CONTROL_STOP || control == SERVICE_CONTROL_SHUTDOWN) {
        // Reported before the event is set; otherwise serviceMain could report stopped first and
        // this would overwrite it.
        report(SERVICE_STOP_PENDING, NO_ERROR);
        SetEvent(stopEvent);
        return NO_ERROR;
    }
    return control == SERVICE_CONTROL_INTERROGATE ? NO_ERROR : ERROR_CALL_NOT_IMPLEMENTED;
}

void WINAPI serviceMain(DWORD, LPWSTR *argv)
{
    statusHandle = RegisterServiceCtrlHandlerExW(argv[0], &handler, nullptr);
    if (statusHandle == nullptr) {
        return;
    }
    report(SERVICE_START_PENDING, NO_ERROR);
    Sleep(200);
    if (stopsAtStart) {
        report(SERVICE_STOPPED, startExitCode);
        return;
    }
    report(SERVICE_RUNNING, NO_ERROR);
    WaitForSingleObject(stopEvent, INFINITE);
    report(SERVICE_STOPPED, NO_ERROR);
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc >= 3 && std::wcscmp(argv[1], L"stop-with") == 0) {
        stopsAtStart = true;
        startExitCode = static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10));
    } else if (argc < 2 || std::wcscmp(argv[1], L"run") != 0) {
        std::fwprintf(stderr, L"usage: test_service run | stop-with CODE\n");
        return 2;
    }
    // Must exist before the dispatcher runs, since both serviceMain and the handler use it.
    stopEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SERVICE_TABLE_ENTRYW table[] = {{serviceName, &serviceMain}, {nullptr, nullptr}};
    // Blocks until the service has stopped, and fails when the program was not started by the
    // service manager.
    return StartServiceCtrlDispatcherW(table) ? 0 : 1;
}

/*
 * Runs the given work as a Windows service and reports its state to the service control manager.
 * run() blocks in the dispatcher, which calls serviceMain() on another thread; there the control
 * handler is registered, the work runs, and its result becomes the exit code. Stop and shutdown
 * requests only set the stop event, so the work has to watch that event and return by itself.
 */
#include "service_host.h"

namespace zp::launcher::win32 {

namespace {

// The service main function receives no context: the one host of this
// process is reached through this pointer, set before the dispatcher starts.
ServiceHost *runningHost = nullptr;

constexpr DWORD stopWaitHintMs = 30000;

} // namespace

ServiceHost::ServiceHost(std::wstring serviceName, HANDLE stopEvent, Work work)
    : _serviceName(std::move(serviceName)), _stopEvent(stopEvent), _work(std::move(work))
{
}

bool ServiceHost::run()
{
    runningHost = this;
    // The null entry marks the end of the table.
    SERVICE_TABLE_ENTRYW table[] = {{_serviceName.data(), &ServiceHost::serviceMain}, {nullptr, nullptr}};
    const bool connected = StartServiceCtrlDispatcherW(table) != FALSE;
    runningHost = nullptr;
    return connected;
}

void WINAPI ServiceHost::serviceMain(DWORD, LPWSTR *)
{
    if (runningHost != nullptr) {
        runningHost->runService();
    }
}

void ServiceHost::runService()
{
    _statusHandle = RegisterServiceCtrlHandlerExW(_serviceName.c_str(), &ServiceHost::controlHandler, this);
    // Without a status handle no state can be reported, so the work is not started.
    if (_statusHandle == nullptr) {
        return;
    }
    // No start-pending phase: the launcher works while shown as running.
    reportStatus(SERVICE_RUNNING, NO_ERROR, 0);
    const std::uint32_t result = _work();
    reportStatus(SERVICE_STOPPED, result, 0);
}

DWORD WINAPI ServiceHost::controlHandler(DWORD control, DWORD, LPVOID, LPVOID context)
{
    auto *host = static_cast<ServiceHost *>(context);
    switch (control) {
    case SERVICE_CONTROL_STOP:
    case SERVICE_CONTROL_SHUTDOWN:
        // Reported before the event is set: once it is set, the work may return and report the
        // stopped state, which a late pending report would overwrite.
        host->reportStatus(SERVICE_STOP_PENDING, NO_ERROR, stopWaitHintMs);
        SetEvent(host->_stopEvent);
        return NO_ERROR;
    case SERVICE_CONTROL_INTERROGATE:
        return NO_ERROR;
    default:
        return ERROR_CALL_NOT_IMPLEMENTED;
    }
}

void ServiceHost::reportStatus(DWORD state, DWORD win32ExitCode, DWORD waitHint)
{
    SERVICE_STATUS status{};
    status.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
    status.dwCurrentState = state;
    // Stop and shutdown are accepted only while running, so a stop already under way is not
    // requested anew.
    status.dwControlsAccepted = state == SERVICE_RUNNING ? SERVICE_ACCEPT_STOP | SERVICE_ACCEPT_SHUTDOWN : 0;
    status.dwWin32ExitCode = win32ExitCode;
    status.dwServiceSpecificExitCode = 0;
    const bool pending = state != SERVICE_RUNNING && state != SERVICE_STOPPED;
    // Grows with each pending report, starting at 1, which the service control manager reads as
    // progress; settled states report 0.
    status.dwCheckPoint = pending ? _checkPoint.fetch_add(1) + 1 : 0;
    status.dwWaitHint = waitHint;
    SetServiceStatus(_statusHandle, &status);
}

} // namespace zp::launcher::win32

#pragma once

// The service control manager's side of the launcher: dispatcher, control
// handler and status reports. The work itself is a callback that returns the
// service's Win32 exit code.

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>

namespace zp::launcher::win32 {

class ServiceHost {
public:
    using Work = std::function<std::uint32_t()>;

    ServiceHost(std::wstring serviceName, HANDLE stopEvent, Work work);

    // Connects to the service control manager and returns when the service
    // has stopped. False when the process was not started as a service.
    bool run();

private:
    static void WINAPI serviceMain(DWORD argc, LPWSTR *argv);
    static DWORD WINAPI controlHandler(DWORD control, DWORD eventType, LPVOID eventData, LPVOID context);

    void runService();
    void reportStatus(DWORD state, DWORD win32ExitCode, DWORD waitHint);

    std::wstring _serviceName;
    HANDLE _stopEvent;
    Work _work;
    SERVICE_STATUS_HANDLE _statusHandle = nullptr;
    std::atomic<DWORD> _checkPoint{0};
};

} // namespace zp::launcher::win32

// Sends one control to a service and prints the answer:
//   service_control.exe NAME CONTROL
//   -> "result 0 state 3 checkpoint 1 controls 0 hint 30000" (result: 0 or the error code)
#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t **argv)
{
    if (argc != 3) {
        std::printf("usage: service_control NAME CONTROL\n");
        return 2;
    }
    SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
    SC_HANDLE service = manager ? OpenServiceW(manager, argv[1], SERVICE_ALL_ACCESS) : nullptr;
    if (service == nullptr) {
        std::printf("cannot open the service: error %lu\n", GetLastError());
        return 1;
    }
    SERVICE_STATUS status{};
    const DWORD control = static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10));
    const DWORD result = ControlService(service, control, &status) ? 0 : GetLastError();
    std::printf("result %lu state %lu checkpoint %lu controls %lu hint %lu\n", result, status.dwCurrentState,
                status.dwCheckPoint, status.dwControlsAccepted, status.dwWaitHint);
    CloseServiceHandle(service);
    CloseServiceHandle(manager);
    return 0;
}

// Holds the Windows Installer mutex "Global\_MSIExecute" for the given number
// of seconds, as a running installation does. With --sleep-only it only
// sleeps, as a long-running installer does.
#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t **argv)
{
    const DWORD seconds = argc > 1 ? static_cast<DWORD>(std::wcstoul(argv[1], nullptr, 10)) : 30;
    if (argc > 2 && std::wcscmp(argv[2], L"--sleep-only") == 0) {
        Sleep(seconds * 1000);
        return 0;
    }
    HANDLE mutex = CreateMutexW(nullptr, TRUE, L"Global\\_MSIExecute");
    if (mutex == nullptr) {
        std::printf("cannot create the mutex: error %lu\n", GetLastError());
        return 1;
    }
    std::printf("holding\n");
    std::fflush(stdout);
    Sleep(seconds * 1000);
    CloseHandle(mutex);
    return 0;
}

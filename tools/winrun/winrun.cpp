// winrun: runs the command line that follows its own name, waits for it and
// prints "winrun exit code: N" with the program's full exit code. Its own exit
// code is 0 when the program ran, 2 when it could not be started.
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

// The command line after our own program name, exactly as it was given.
const wchar_t *commandLineAfterProgramName()
{
    const wchar_t *line = GetCommandLineW();
    bool quoted = false;
    for (; *line != L'\0'; ++line) {
        if (*line == L'"') {
            quoted = !quoted;
        } else if (!quoted && (*line == L' ' || *line == L'\t')) {
            break;
        }
    }
    while (*line == L' ' || *line == L'\t') {
        ++line;
    }
    return line;
}

} // namespace

int wmain()
{
    const wchar_t *childLine = commandLineAfterProgramName();
    if (*childLine == L'\0') {
        std::fwprintf(stderr, L"usage: winrun program [arguments]\n");
        return 2;
    }

    wchar_t *writable = _wcsdup(childLine);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, writable, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        std::fwprintf(stderr, L"winrun: cannot start %ls: error %lu\n", childLine, GetLastError());
        free(writable);
        return 2;
    }
    free(writable);

    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);

    std::fflush(stdout);
    std::printf("winrun exit code: %lu\n", static_cast<unsigned long>(exitCode));
    return 0;
}

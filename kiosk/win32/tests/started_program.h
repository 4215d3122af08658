/*
 * Starts a program on construction and owns its process handle until destruction, which terminates
 * the program if it still runs. Check started() before using the pid or the handle.
 */
#pragma once

#include <windows.h>

#include <string>

// A started program, ended by force if a test leaves it running.
class StartedProgram {
public:
    explicit StartedProgram(const std::wstring &path)
    {
        // CreateProcessW may write to the command line, so it needs a mutable buffer. The quotes
        // keep a path with spaces together as one argument.
        std::wstring commandLine = L"\"" + path + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                           &m_process)) {
            CloseHandle(m_process.hThread);
        }
    }
    ~StartedProgram()
    {
        if (m_process.hProcess) {
            // A wait of zero only polls: WAIT_TIMEOUT means the program is still running.
            if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT) {
                TerminateProcess(m_process.hProcess, 1);
            }
            CloseHandle(m_process.hProcess);
        }
    }
    StartedProgram(const StartedProgram &) = delete;
    StartedProgram &operator=(const StartedProgram &) = delete;

    bool started() const { return m_process.hProcess != nullptr; }
    DWORD pid() const { return m_process.dwProcessId; }
    HANDLE process() const { return m_process.hProcess; }
    bool hasEnded() const { return WaitForSingleObject(m_process.hProcess, 0) == WAIT_OBJECT_0; }

private:
    PROCESS_INFORMATION m_process{};
};

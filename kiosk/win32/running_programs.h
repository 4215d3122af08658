#pragma once

#include <windows.h>

#include <string>
#include <vector>

// One of the user's running GUI programs: a process with at least one window
// the taskbar would show.
struct RunningProgram {
    DWORD pid = 0;
    // When the process started (its creation time, in 100 ns units); with the
    // pid it names this process and no later one given the same pid. 0 when
    // the process cannot be queried.
    ULONGLONG startTime = 0;
    // See programDisplayName.
    std::wstring name;
    // Empty when the process cannot be queried (another user's, or elevated).
    std::wstring executablePath;
    // Its listed windows, topmost first.
    std::vector<HWND> windows;
};

// The programs with visible, titled, uncloaked top-level windows that are
// unowned (or marked WS_EX_APPWINDOW) and not WS_EX_TOOLWINDOW, in the order
// of their topmost window; excludedPid (our own process) is left out.
// Returns the system's code.
DWORD listRunningPrograms(DWORD excludedPid, std::vector<RunningProgram> &programs);

// The name a person knows the program by: the description in its version
// resource ("Paint"), which stays put while window titles follow documents;
// else the title of its topmost window; else the executable's file name
// without extension.
std::wstring programDisplayName(const std::wstring &fileDescription, const std::wstring &windowTitle,
                                const std::wstring &executablePath);

// What a request to close a listed program did.
struct ProgramCloseRequest {
    // False when the listed process has ended: its pid is free, or now
    // another program's.
    bool stillRunning = false;
    // How many of its windows were asked to close.
    int askedWindows = 0;
};

// Asks the listed program (its pid and start time as listed) to quit the way
// the close button does: posts WM_CLOSE to each of its visible top-level
// windows, only while the process with that pid still has that start time.
// Never ends the process by force.
ProgramCloseRequest askProgramToClose(DWORD pid, ULONGLONG startTime);

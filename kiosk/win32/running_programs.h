#pragma once

#include <windows.h>

#include <string>
#include <vector>

// One of the user's running GUI programs: a process with at least one window
// the taskbar would show.
struct RunningProgram {
    DWORD pid = 0;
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

// Asks the program to quit the way the close button does: posts WM_CLOSE to
// each of its visible top-level windows. Returns how many were asked. Never
// ends the process by force.
int askProgramToClose(DWORD pid);

/*
 * Lists the GUI programs on the desktop and asks a chosen one to quit. listRunningPrograms
 * collects windows through an EnumWindows callback, groups them by pid, then queries each process
 * for its start time, path and description. askProgramToClose takes a pid and start time from such
 * a list, checks that they still name a living process, and posts WM_CLOSE to its visible windows.
 * The callbacks get their state through the LPARAM, which points to a local of the caller.
 */
#include "running_programs.h"

#include "file_description.h"
#include "system_error.h"

#include <dwmapi.h>

#include <algorithm>

namespace {

struct ProgramWindow {
    DWORD pid = 0;
    HWND window = nullptr;
    std::wstring title;
};

std::wstring windowTitle(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    if (length <= 0) {
        return {};
    }
    // One extra character makes room for the terminator. The reported length can exceed the real
    // one, so the title is cut to the count actually copied, which is 0 if the copy fails.
    std::wstring title(static_cast<std::size_t>(length) + 1, L'\0');
    title.resize(static_cast<std::size_t>(GetWindowTextW(window, title.data(), length + 1)));
    return title;
}

bool isCloaked(HWND window)
{
    // Windows on another virtual desktop, or suspended store apps. The call
    // may be unsupported (Wine): then nothing is cloaked.
    BOOL cloaked = FALSE;
    return SUCCEEDED(DwmGetWindowAttribute(window, DWMWA_CLOAKED, &cloaked, sizeof cloaked)) && cloaked;
}

bool isProgramWindow(HWND window)
{
    // The shell's desktop window ("Program Manager") is no program to quit.
    if (!IsWindowVisible(window) || window == GetShellWindow()) {
        return false;
    }
    const LONG_PTR exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
    if (exStyle & WS_EX_TOOLWINDOW) {
        return false;
    }
    // Owned windows, such as dialogs, belong to another window's entry unless they explicitly ask
    // for a taskbar button.
    if (GetWindow(window, GW_OWNER) != nullptr && !(exStyle & WS_EX_APPWINDOW)) {
        return false;
    }
    return !isCloaked(window);
}

// Returns TRUE for skipped windows too: FALSE would end the enumeration and make EnumWindows
// report a failure.
BOOL CALLBACK collectProgramWindow(HWND window, LPARAM context)
{
    if (!isProgramWindow(window)) {
        return TRUE;
    }
    ProgramWindow found;
    found.window = window;
    GetWindowThreadProcessId(window, &found.pid);
    found.title = windowTitle(window);
    // The pid stays 0 if the window vanished in the meantime.
    if (found.pid != 0 && !found.title.empty()) {
        reinterpret_cast<std::vector<ProgramWindow> *>(context)->push_back(std::move(found));
    }
    return TRUE;
}

// Gives 0 on failure, a value askProgramToClose refuses to match.
ULONGLONG processStartTime(HANDLE process)
{
    FILETIME creation{};
    FILETIME exit{};
    FILETIME kernel{};
    FILETIME user{};
    if (!GetProcessTimes(process, &creation, &exit, &kernel, &user)) {
        return 0;
    }
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // High 1 and low 2 give 0x100000002.
    return (static_cast<ULONGLONG>(creation.dwHighDateTime) << 32) | creation.dwLowDateTime;
}

std::wstring executablePath(HANDLE process)
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        // On input this is the buffer's capacity, on output the path's length without terminator,
        // so it is set anew for each attempt.
        DWORD size = static_cast<DWORD>(path.size());
        if (QueryFullProcessImageNameW(process, 0, path.data(), &size)) {
            path.resize(size);
            return path;
        }
        // The buffer doubles from 260 characters (520, 1040 and so on) up to 33280, the first size
        // past the limit; if that is still too small, the path is given up as empty.
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || path.size() >= 32768) {
            return {};
        }
        path.resize(path.size() * 2);
    }
}

// The start time and executable of the program's process.
void readProcess(RunningProgram &program)
{
    // If the process cannot be opened, the program stays listed with start time 0 and no path.
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, program.pid);
    if (!process) {
        return;
    }
    program.startTime = processStartTime(process);
    program.executablePath = executablePath(process);
    CloseHandle(process);
}

struct CloseRequest {
    DWORD pid = 0;
    int asked = 0;
};

BOOL CALLBACK askWindowToClose(HWND window, LPARAM context)
{
    auto *request = reinterpret_cast<CloseRequest *>(context);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    // Posting does not wait for the window to react, so the count says how many windows were
    // asked, not how many closed.
    if (pid == request->pid && IsWindowVisible(window) && PostMessageW(window, WM_CLOSE, 0, 0)) {
        ++request->asked;
    }
    return TRUE;
}

} // namespace

DWORD listRunningPrograms(DWORD excludedPid, std::vector<RunningProgram> &programs)
{
    programs.clear();
    std::vector<ProgramWindow> windows;
    if (!EnumWindows(collectProgramWindow, reinterpret_cast<LPARAM>(&windows))) {
        return lastSystemError();
    }
    // Runs parallel to programs: entry i is the title of the first window met for program i.
    // EnumWindows goes from the top down, so that is its topmost one.
    std::vector<std::wstring> firstTitles;
    for (ProgramWindow &window : windows) {
        if (window.pid == excludedPid) {
            continue;
        }
        const auto program = std::find_if(programs.begin(), programs.end(),
                                           [&window](const RunningProgram &known) { return known.pid == window.pid; });
        if (program != programs.end()) {
            program->windows.push_back(window.window);
            continue;
        }
        RunningProgram found;
        found.pid = window.pid;
        found.windows.push_back(window.window);
        programs.push_back(std::move(found));
        firstTitles.push_back(std::move(window.title));
    }
    // Processes are queried only after grouping, so each is opened once however many windows it
    // has.
    for (std::size_t i = 0; i < programs.size(); ++i) {
        RunningProgram &program = programs[i];
        readProcess(program);
        std::wstring description;
        if (!program.executablePath.empty()) {
            readFileDescription(program.executablePath, description);
        }
        program.name = programDisplayName(description, firstTitles[i], program.executablePath);
    }
    return ERROR_SUCCESS;
}

std::wstring programDisplayName(const std::wstring &fileDescription, const std::wstring &windowTitle,
                                const std::wstring &executablePath)
{
    if (!fileDescription.empty()) {
        return fileDescription;
    }
    if (!windowTitle.empty()) {
        return windowTitle;
    }
    // For example, C:\Tools\paint.exe gives paint.exe and then paint. A path without a slash is
    // taken whole, and a name whose only dot comes first, like .tool, keeps it.
    const std::size_t slash = executablePath.find_last_of(L"\\/");
    std::wstring fileName = slash == std::wstring::npos ? executablePath : executablePath.substr(slash + 1);
    const std::size_t dot = fileName.find_last_of(L'.');
    if (dot != std::wstring::npos && dot > 0) {
        fileName.resize(dot);
    }
    return fileName;
}

ProgramCloseRequest askProgramToClose(DWORD pid, ULONGLONG startTime)
{
    ProgramCloseRequest result;
    // A start time of 0 means the process could not be queried. It must not get further, because
    // processStartTime also gives 0 on failure and the two would match.
    if (pid == 0 || startTime == 0) {
        return result;
    }
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process) {
        return result;
    }
    // While this handle is open the system gives the pid to no other process,
    // so every window of the pid found below belongs to the process checked here.
    DWORD exitCode = 0;
    // A process that has ended keeps its pid and start time while a handle to it is open, so the
    // exit code is checked as well.
    if (processStartTime(process) == startTime && GetExitCodeProcess(process, &exitCode) &&
        exitCode == STILL_ACTIVE) {
        result.stillRunning = true;
        CloseRequest request{pid, 0};
        EnumWindows(askWindowToClose, reinterpret_cast<LPARAM>(&request));
        result.askedWindows = request.asked;
    }
    CloseHandle(process);
    return result;
}

/*
 * Exercises the listing of running programs and the polite closing of one, first on windows this
 * test process creates itself and then on a real Notepad. The test windows share one window
 * procedure, which counts WM_CLOSE per window in closeRequests instead of closing, so a test
 * clears that map, asks, pumps messages and compares the counts. A program is named by its pid
 * together with its start time; ownStartTime supplies the latter for this process. The Notepad
 * tests poll until the new process is listed, then close or terminate it and wait on its handle.
 */
#include "message_pump.h"
#include "program_icon.h"
#include "running_programs.h"
#include "started_program.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// WM_CLOSE messages received so far, per window. It is shared by the tests in this process, so a
// test that reads it has to clear it first.
std::map<HWND, int> closeRequests;

LRESULT CALLBACK testWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The default handling of WM_CLOSE would destroy the window. Returning 0 keeps it alive, so
    // its handle stays valid for the comparison and for the destructor of TestWindow.
    if (message == WM_CLOSE) {
        ++closeRequests[window];
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

const wchar_t *testWindowClass()
{
    // A class name can be registered only once per module, so the static runs the registration for
    // the first window and keeps its result for the later ones.
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = testWindowProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"KioskWin32TestWindow";
        return RegisterClassExW(&windowClass) != 0;
    }();
    return registered ? L"KioskWin32TestWindow" : L"";
}

// A top-level window of this process, destroyed with the object.
class TestWindow {
public:
    // The window belongs to the calling thread, so messages posted to it arrive only while that
    // thread pumps. Without WS_CHILD in the style, `owner` makes an owned top-level window and not
    // a child.
    TestWindow(const std::wstring &title, bool visible, DWORD exStyle = 0, HWND owner = nullptr)
        : m_window(CreateWindowExW(exStyle, testWindowClass(), title.c_str(),
                                   WS_OVERLAPPEDWINDOW | (visible ? WS_VISIBLE : 0), 10, 10, 200, 100, owner, nullptr,
                                   GetModuleHandleW(nullptr), nullptr))
    {
    }
    // Windows destroys owned windows along with their owner. The tests declare the owner first, so
    // the reverse order of destruction ends the owned windows before it.
    ~TestWindow() { DestroyWindow(m_window); }
    TestWindow(const TestWindow &) = delete;
    TestWindow &operator=(const TestWindow &) = delete;
    HWND get() const { return m_window; }

private:
    HWND m_window;
};

// Gives null when the pid is not listed. The pointer leads into `programs` and is valid only until
// that vector changes or ends.
const RunningProgram *programOf(const std::vector<RunningProgram> &programs, DWORD pid)
{
    const auto found = std::find_if(programs.begin(), programs.end(),
                                    [pid](const RunningProgram &program) { return program.pid == pid; });
    return found == programs.end() ? nullptr : &*found;
}

ULONGLONG ownStartTime()
{
    FILETIME creation{};
    FILETIME exit{};
    FILETIME kernel{};
    FILETIME user{};
    if (!GetProcessTimes(GetCurrentProcess(), &creation, &exit, &kernel, &user)) {
        return 0;
    }
    // Joins the two 32-bit halves into one count of 100-nanosecond units: high 1 and low 5 give
    // 4294967296 + 5 = 4294967301.
    return (static_cast<ULONGLONG>(creation.dwHighDateTime) << 32) | creation.dwLowDateTime;
}

// Lists the running programs until the one with `pid` shows up (a started
// program needs a moment for its window).
std::optional<RunningProgram> waitUntilListed(DWORD pid)
{
    std::vector<RunningProgram> programs;
    // Gives up after 20 seconds. A failed listing ends the wait at once, and both cases return no
    // program.
    const ULONGLONG deadline = GetTickCount64() + 20000;
    while (GetTickCount64() < deadline) {
        if (listRunningPrograms(GetCurrentProcessId(), programs) != ERROR_SUCCESS) {
            return std::nullopt;
        }
        if (const RunningProgram *listed = programOf(programs, pid)) {
            // Returns a copy, because the vector the pointer leads into ends with this function.
            return *listed;
        }
        Sleep(100);
    }
    return std::nullopt;
}

bool endsWithNoCase(const std::wstring &text, const std::wstring &end)
{
    // The length test comes first: with a text shorter than `end`, the start offset would lie
    // before the text. The comparison is ordinal and ignores case, so a path ending in
    // \NOTEPAD.EXE matches \notepad.exe.
    return text.size() >= end.size() &&
           CompareStringOrdinal(text.c_str() + text.size() - end.size(), static_cast<int>(end.size()), end.c_str(),
                                static_cast<int>(end.size()), TRUE) == CSTR_EQUAL;
}

} // namespace

TEST(RunningPrograms, DisplayNamePrefersDescriptionThenTitleThenFileName)
{
    struct Case {
        const wchar_t *description;
        const wchar_t *title;
        const wchar_t *path;
        const wchar_t *name;
    };
    // Without description and title the file name counts, less its last extension only:
    // archive.tar.exe gives archive.tar. A dot in a folder name (Apps.d) is no extension, a
    // leading dot (.hidden) does not start one, and an empty path gives an empty name.
    for (const Case &one : std::vector<Case>{
             {L"Text Editor", L"notes.txt - Editor", L"C:\\Apps\\edit.exe", L"Text Editor"},
             {L"", L"notes.txt - Editor", L"C:\\Apps\\edit.exe", L"notes.txt - Editor"},
             {L"", L"", L"C:\\Apps\\edit.exe", L"edit"},
             {L"", L"", L"C:\\Apps.d\\tool", L"tool"},
             {L"", L"", L"C:/Apps/archive.tar.exe", L"archive.tar"},
             {L"", L"", L"C:\\Apps\\.hidden", L".hidden"},
             {L"", L"", L"", L""},
         }) {
        EXPECT_EQ(programDisplayName(one.description, one.title, one.path), one.name) << one.path;
    }
}

TEST(RunningPrograms, ListsTheWindowsTheTaskbarWouldShow)
{
    const TestWindow main(L"Main window", true);
    const TestWindow hidden(L"Hidden window", false);
    const TestWindow untitled(L"", true);
    const TestWindow tool(L"Tool window", true, WS_EX_TOOLWINDOW);
    const TestWindow owned(L"Owned window", true, 0, main.get());
    const TestWindow ownedApp(L"Owned application window", true, WS_EX_APPWINDOW, main.get());
    // A window that could not be created would also be absent from the list, so creation is
    // checked before absence is taken as a result.
    for (const TestWindow *window : {&main, &hidden, &untitled, &tool, &owned, &ownedApp}) {
        ASSERT_NE(window->get(), nullptr);
    }

    std::vector<RunningProgram> programs;
    // Excluding pid 0 keeps this process in the list, which the test needs to find its own
    // windows.
    ASSERT_EQ(listRunningPrograms(0, programs), static_cast<DWORD>(ERROR_SUCCESS));
    const RunningProgram *self = programOf(programs, GetCurrentProcessId());
    ASSERT_NE(self, nullptr);
    std::vector<HWND> listed = self->windows;
    // Both sides are sorted, so the order in which the windows were listed does not matter.
    std::sort(listed.begin(), listed.end());
    // Four windows are left out: the hidden one, the one without a title, the tool window, and the
    // owned one. The other owned window stays in because WS_EX_APPWINDOW outweighs its having an
    // owner.
    std::vector<HWND> expected{main.get(), ownedApp.get()};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
    // This text is none of the window titles above, so the name was not taken from a title.
    EXPECT_EQ(self->name, L"Kiosk Win32 test program");
    EXPECT_NE(self->startTime, 0u);
    EXPECT_EQ(self->startTime, ownStartTime());
    EXPECT_EQ(CompareStringOrdinal(self->executablePath.c_str(), -1, ownProgramPath().c_str(), -1, TRUE), CSTR_EQUAL)
        << self->executablePath;
    // Two listed windows still make one entry for the process.
    EXPECT_EQ(std::count_if(programs.begin(), programs.end(),
                            [](const RunningProgram &program) { return program.pid == GetCurrentProcessId(); }),
              1);
}

TEST(RunningPrograms, LeavesTheExcludedProcessOut)
{
    const TestWindow main(L"Main window", true);
    std::vector<RunningProgram> programs;
    ASSERT_EQ(listRunningPrograms(GetCurrentProcessId(), programs), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(programOf(programs, GetCurrentProcessId()), nullptr);
}

TEST(RunningPrograms, CloseAsksEachVisibleTopLevelWindow)
{
    closeRequests.clear();
    const TestWindow main(L"Main window", true);
    const TestWindow hidden(L"Hidden window", false);
    const TestWindow tool(L"Tool window", true, WS_EX_TOOLWINDOW);
    const TestWindow owned(L"Owned window", true, 0, main.get());

    const ProgramCloseRequest request = askProgramToClose(GetCurrentProcessId(), ownStartTime());
    EXPECT_TRUE(request.stillRunning);
    // Closing reaches further than listing: the tool window and the plain owned window are asked
    // too, which with the main window makes three. Only the hidden one is passed over.
    EXPECT_EQ(request.askedWindows, 3);
    // The requests are counted when this thread dispatches them, so the loop has to run before the
    // map is compared. The map's size is the number of different windows asked; the comparison
    // below then requires one request for each.
    EXPECT_TRUE(pumpMessagesUntil([] { return closeRequests.size() >= 3; }));
    EXPECT_EQ(closeRequests, (std::map<HWND, int>{{main.get(), 1}, {tool.get(), 1}, {owned.get(), 1}}));
    // A start time that fits this process does not help when the pid is another one.
    EXPECT_FALSE(askProgramToClose(0, ownStartTime()).stillRunning);
}

// The process that now has the listed pid started at another time than the
// listed one (the listed program ended and the pid was given to a new one):
// none of its windows is asked to close.
TEST(RunningPrograms, CloseLeavesAProcessWithAnotherStartTimeAlone)
{
    closeRequests.clear();
    const TestWindow main(L"Main window", true);
    std::vector<RunningProgram> programs;
    ASSERT_EQ(listRunningPrograms(0, programs), static_cast<DWORD>(ERROR_SUCCESS));
    const RunningProgram *self = programOf(programs, GetCurrentProcessId());
    ASSERT_NE(self, nullptr);

    // One unit of 100 nanoseconds too early, one second too late (10000000 units), and zero: the
    // match has to be exact, without tolerance.
    for (const ULONGLONG otherStart : {self->startTime - 1, self->startTime + 10000000, ULONGLONG{0}}) {
        const ProgramCloseRequest request = askProgramToClose(self->pid, otherStart);
        EXPECT_FALSE(request.stillRunning) << otherStart;
        EXPECT_EQ(request.askedWindows, 0) << otherStart;
    }
    // The listed start time still closes it, and its request is the only one
    // that arrives: messages posted earlier would have arrived before it.
    EXPECT_EQ(askProgramToClose(self->pid, self->startTime).askedWindows, 1);
    // Pumps until the first request arrives. A count of 2, or a second window in the map, would
    // show that one of the refused calls had posted as well.
    EXPECT_TRUE(pumpMessagesUntil([] { return !closeRequests.empty(); }));
    EXPECT_EQ(closeRequests, (std::map<HWND, int>{{main.get(), 1}}));
}

TEST(RunningPrograms, NotepadIsListedAndClosesPolitely)
{
    StartedProgram notepad(systemFile(L"notepad.exe"));
    ASSERT_TRUE(notepad.started()) << GetLastError();

    const std::optional<RunningProgram> listed = waitUntilListed(notepad.pid());
    ASSERT_TRUE(listed) << "notepad's window did not appear";
    EXPECT_TRUE(endsWithNoCase(listed->executablePath, L"\\notepad.exe")) << listed->executablePath;
    EXPECT_FALSE(listed->name.empty());
    EXPECT_FALSE(listed->windows.empty());
    EXPECT_NE(listed->startTime, 0u);

    std::vector<std::uint8_t> icon;
    // The icon is read from the listed path and comes back as 32 by 32 pixels of four bytes, 4096
    // bytes in all.
    EXPECT_EQ(readProgramIcon(listed->executablePath, icon), static_cast<unsigned long>(ERROR_SUCCESS));
    EXPECT_EQ(icon.size(), 32u * 32u * 4u);

    // Another start time under the same pid: the program now holding the pid
    // is not the listed one, and is left running.
    const ProgramCloseRequest other = askProgramToClose(listed->pid, listed->startTime + 1);
    EXPECT_FALSE(other.stillRunning);
    EXPECT_EQ(other.askedWindows, 0);
    EXPECT_FALSE(notepad.hasEnded());

    const ProgramCloseRequest request = askProgramToClose(listed->pid, listed->startTime);
    EXPECT_TRUE(request.stillRunning);
    // The number of visible top-level windows is up to Notepad, so only a minimum is required.
    EXPECT_GE(request.askedWindows, 1);
    // The request only asks. The program ends in its own time, hence the wait of up to 20 seconds
    // for its process handle.
    EXPECT_EQ(WaitForSingleObject(notepad.process(), 20000), WAIT_OBJECT_0);
}

TEST(RunningPrograms, AnEndedProgramIsNotClosedAgain)
{
    StartedProgram notepad(systemFile(L"notepad.exe"));
    ASSERT_TRUE(notepad.started()) << GetLastError();
    const std::optional<RunningProgram> listed = waitUntilListed(notepad.pid());
    ASSERT_TRUE(listed) << "notepad's window did not appear";
    ASSERT_TRUE(TerminateProcess(notepad.process(), 0));
    // Termination is asynchronous, so the test waits for the end before it asks. The handle held
    // by `notepad` keeps the pid from being given to another process meanwhile, so the pid still
    // stands for the ended program.
    ASSERT_EQ(WaitForSingleObject(notepad.process(), 20000), WAIT_OBJECT_0);

    const ProgramCloseRequest request = askProgramToClose(listed->pid, listed->startTime);
    EXPECT_FALSE(request.stillRunning);
    EXPECT_EQ(request.askedWindows, 0);
}

#include "message_pump.h"
#include "program_icon.h"
#include "running_programs.h"
#include "started_program.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

std::map<HWND, int> closeRequests;

LRESULT CALLBACK testWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE) {
        ++closeRequests[window];
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

const wchar_t *testWindowClass()
{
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
    TestWindow(const std::wstring &title, bool visible, DWORD exStyle = 0, HWND owner = nullptr)
        : m_window(CreateWindowExW(exStyle, testWindowClass(), title.c_str(),
                                   WS_OVERLAPPEDWINDOW | (visible ? WS_VISIBLE : 0), 10, 10, 200, 100, owner, nullptr,
                                   GetModuleHandleW(nullptr), nullptr))
    {
    }
    ~TestWindow() { DestroyWindow(m_window); }
    TestWindow(const TestWindow &) = delete;
    TestWindow &operator=(const TestWindow &) = delete;
    HWND get() const { return m_window; }

private:
    HWND m_window;
};

const RunningProgram *programOf(const std::vector<RunningProgram> &programs, DWORD pid)
{
    const auto found = std::find_if(programs.begin(), programs.end(),
                                    [pid](const RunningProgram &program) { return program.pid == pid; });
    return found == programs.end() ? nullptr : &*found;
}

bool endsWithNoCase(const std::wstring &text, const std::wstring &end)
{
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
    for (const TestWindow *window : {&main, &hidden, &untitled, &tool, &owned, &ownedApp}) {
        ASSERT_NE(window->get(), nullptr);
    }

    std::vector<RunningProgram> programs;
    ASSERT_EQ(listRunningPrograms(0, programs), static_cast<DWORD>(ERROR_SUCCESS));
    const RunningProgram *self = programOf(programs, GetCurrentProcessId());
    ASSERT_NE(self, nullptr);
    std::vector<HWND> listed = self->windows;
    std::sort(listed.begin(), listed.end());
    std::vector<HWND> expected{main.get(), ownedApp.get()};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(self->name, L"Kiosk Win32 test program");
    EXPECT_EQ(CompareStringOrdinal(self->executablePath.c_str(), -1, ownProgramPath().c_str(), -1, TRUE), CSTR_EQUAL)
        << self->executablePath;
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

    EXPECT_EQ(askProgramToClose(GetCurrentProcessId()), 3);
    EXPECT_TRUE(pumpMessagesUntil([] { return closeRequests.size() >= 3; }));
    EXPECT_EQ(closeRequests, (std::map<HWND, int>{{main.get(), 1}, {tool.get(), 1}, {owned.get(), 1}}));
    EXPECT_EQ(askProgramToClose(0), 0);
}

TEST(RunningPrograms, NotepadIsListedAndClosesPolitely)
{
    StartedProgram notepad(systemFile(L"notepad.exe"));
    ASSERT_TRUE(notepad.started()) << GetLastError();

    std::vector<RunningProgram> programs;
    const RunningProgram *listed = nullptr;
    const ULONGLONG deadline = GetTickCount64() + 20000;
    while (!listed && GetTickCount64() < deadline) {
        ASSERT_EQ(listRunningPrograms(GetCurrentProcessId(), programs), static_cast<DWORD>(ERROR_SUCCESS));
        listed = programOf(programs, notepad.pid());
        if (!listed) {
            Sleep(100);
        }
    }
    ASSERT_NE(listed, nullptr) << "notepad's window did not appear";
    EXPECT_TRUE(endsWithNoCase(listed->executablePath, L"\\notepad.exe")) << listed->executablePath;
    EXPECT_FALSE(listed->name.empty());
    EXPECT_FALSE(listed->windows.empty());

    std::vector<std::uint8_t> icon;
    EXPECT_EQ(readProgramIcon(listed->executablePath, icon), static_cast<unsigned long>(ERROR_SUCCESS));
    EXPECT_EQ(icon.size(), 32u * 32u * 4u);

    EXPECT_GE(askProgramToClose(notepad.pid()), 1);
    EXPECT_EQ(WaitForSingleObject(notepad.process(), 20000), WAIT_OBJECT_0);
}

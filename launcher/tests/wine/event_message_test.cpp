// The event-log message table of zpservicelauncher.exe, rendered the way the
// event viewer renders an event of the launcher's source: the program loaded
// as a data file, the event's identifier and its insertion strings.
#include "launcher_messages.h"
#include "text_conversion.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>

namespace zp::launcher::win32 {
namespace {

// The launcher as built beside this test program's folder (launcher/tests/wine).
std::wstring launcherProgram()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::wstring self(path, length);
    return self.substr(0, self.rfind(L'\\') + 1) + L"..\\..\\src\\win32\\zpservicelauncher.exe";
}

struct ModuleRelease {
    void operator()(HMODULE module) const { FreeLibrary(module); }
};
using UniqueModule = std::unique_ptr<std::remove_pointer_t<HMODULE>, ModuleRelease>;

// The text the event viewer shows for an event with one insertion string, or
// the system error code as text when there is none.
std::string shownText(HMODULE messageFile, DWORD eventId, const std::string &insertion)
{
    const std::wstring wide = toWide(insertion);
    const DWORD_PTR arguments[] = {reinterpret_cast<DWORD_PTR>(wide.c_str())};
    wchar_t *buffer = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_ARGUMENT_ARRAY |
                                            FORMAT_MESSAGE_ALLOCATE_BUFFER,
                                        messageFile, eventId, 0, reinterpret_cast<wchar_t *>(&buffer), 0,
                                        reinterpret_cast<va_list *>(const_cast<DWORD_PTR *>(arguments)));
    if (length == 0) {
        return "error " + std::to_string(GetLastError());
    }
    const std::string text = toUtf8(std::wstring(buffer, length));
    LocalFree(buffer);
    return text;
}

class EventMessageTest : public ::testing::TestWithParam<std::string> {
protected:
    UniqueModule messageFile{LoadLibraryExW(launcherProgram().c_str(), nullptr,
                                            LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)};
};

TEST_P(EventMessageTest, TheEventShowsTheLogLineAsItIs)
{
    ASSERT_TRUE(messageFile) << "cannot load the launcher, error " << GetLastError();
    EXPECT_EQ(shownText(messageFile.get(), LAUNCHER_LOG_LINE, GetParam()), GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    LogLines, EventMessageTest,
    ::testing::Values("Service ZephrinWinClient is not installed",
                      // Insertion strings are not read for inserts of their own.
                      "Could not open C:\\Temp\\100% %1 %% %n %0.log",
                      "Der Dienst \xC3\x84nderung l\xC3\xA4uft nicht \xE2\x80\x94 \xE6\x9C\x8D\xE5\x8A\xA1",
                      std::string(4000, 'x')));

} // namespace
} // namespace zp::launcher::win32

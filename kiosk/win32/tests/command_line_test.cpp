/*
 * Checks how a command line is split into arguments, first with a table of fixed lines, then with
 * the line this process was started with. The table covers empty input, quoted paths with spaces,
 * runs of spaces and tabs, escaped quotes and non-ASCII text.
 */
#include "command_line.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

// One case of the table: a raw command line and the arguments expected from it, program name
// included.
struct Split {
    const wchar_t *line;
    std::vector<std::wstring> arguments;
};

class CommandLine : public testing::TestWithParam<Split> {};

} // namespace

TEST_P(CommandLine, SplitsAsWindowsProgramsDo)
{
    EXPECT_EQ(splitCommandLine(GetParam().line), GetParam().arguments);
}

// A link holding a quote, put into the link handler's "kiosk.exe" "%1",
// ends its quoted argument early and adds arguments of its own.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLine,
    testing::Values(Split{L"", {}},
                    Split{L"kiosk.exe", {L"kiosk.exe"}},
                    Split{L"\"C:\\Program Files\\kiosk.exe\" \"zephrin-kiosk://fileset/1\"",
                          {L"C:\\Program Files\\kiosk.exe", L"zephrin-kiosk://fileset/1"}},
                    Split{L"\"C:\\k\\kiosk.exe\" \"zephrin-kiosk://x\" -platformpluginpath C:\\x\"",
                          {L"C:\\k\\kiosk.exe", L"zephrin-kiosk://x", L"-platformpluginpath", L"C:\\x"}},
                    Split{L"kiosk.exe \"zephrin-kiosk://x \" --verify\"", {L"kiosk.exe", L"zephrin-kiosk://x ", L"--verify"}},
                    Split{L"kiosk.exe --language  de\t--silent", {L"kiosk.exe", L"--language", L"de", L"--silent"}},
                    Split{L"kiosk.exe \"a \\\"quoted\\\" word\"", {L"kiosk.exe", L"a \"quoted\" word"}},
                    Split{L"kiosk.exe caf\u00e9 \u65e5\u672c", {L"kiosk.exe", L"caf\u00e9", L"\u65e5\u672c"}}));

TEST(CommandLineOfThisProcess, StartsWithTheProgramsName)
{
    const std::vector<std::wstring> arguments = commandLineArguments();
    ASSERT_FALSE(arguments.empty());
    wchar_t path[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameW(nullptr, path, MAX_PATH), 0u);
    const std::wstring program = path;
    const std::wstring name = program.substr(program.find_last_of(L"\\/") + 1);
    // The first argument may carry a path or lack the extension, depending on how the test was
    // launched. So the last four characters (.exe) are cut from the module's name, and the rest
    // need only occur somewhere in the argument.
    EXPECT_NE(arguments.front().find(name.substr(0, name.size() - 4)), std::wstring::npos);
}

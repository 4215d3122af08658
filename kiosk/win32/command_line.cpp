/*
 * Splits a command line, this process's own or one handed in, into strings the caller owns; a
 * split that fails gives no arguments, just as an empty line does.
 */
#include "command_line.h"

#include <windows.h>

#include <shellapi.h>

std::vector<std::wstring> splitCommandLine(const wchar_t *line)
{
    std::vector<std::wstring> arguments;
    // CommandLineToArgvW answers the program's own path for an empty line.
    if (line == nullptr || *line == L'\0') {
        return arguments;
    }
    int count = 0;
    wchar_t **split = CommandLineToArgvW(line, &count);
    if (split == nullptr) {
        return arguments;
    }
    // The strings are copied because they lie in the block freed next.
    arguments.assign(split, split + count);
    LocalFree(split);
    return arguments;
}

std::vector<std::wstring> commandLineArguments()
{
    return splitCommandLine(GetCommandLineW());
}

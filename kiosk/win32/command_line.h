#pragma once

#include <string>
#include <vector>

// A command line split into arguments as Windows programs split theirs
// (CommandLineToArgvW): the program's name first. Quotes group, and a quote
// inside an argument ends the group, so "a" "b" c" gives a, b and c.
// An empty line gives no arguments.
std::vector<std::wstring> splitCommandLine(const wchar_t *line);

// This process's own command line (GetCommandLineW), split.
std::vector<std::wstring> commandLineArguments();

#pragma once

#include <string>

// This test program's own file (it carries test_program.rc).
std::wstring ownProgramPath();

// A file of the system folder, e.g. L"notepad.exe".
std::wstring systemFile(const std::wstring &name);

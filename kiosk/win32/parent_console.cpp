/*
 * Attaches to the parent process's console and reopens stdout and stderr on it, unless standard
 * output already has a handle; without a parent console the answer is false.
 */
#include "parent_console.h"

#include <windows.h>

#include <cstdio>

bool writeToParentConsole()
{
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (output != nullptr && output != INVALID_HANDLE_VALUE) {
        return false; // redirected by the caller: keep it
    }
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) {
        return false;
    }
    FILE *stream = nullptr;
    return freopen_s(&stream, "CONOUT$", "w", stdout) == 0 && freopen_s(&stream, "CONOUT$", "w", stderr) == 0;
}

/*
 * Looks for a Wine-specific export in the already loaded ntdll.dll; a failed lookup means false.
 */
#include "wine_detection.h"

#include <windows.h>

bool isRunningUnderWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

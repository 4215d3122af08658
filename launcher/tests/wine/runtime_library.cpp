// An empty library whose only content is its version resource: it stands in
// for a VC++ runtime library in the runtime probe's tests.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID)
{
    return TRUE;
}

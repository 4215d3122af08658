#pragma once

#include <windows.h>

// The code of a call that just failed. Some calls (the notification area's,
// window creation without a desktop under Wine) fail without recording a
// reason: they give E_FAIL, so that a failure never reads as ERROR_SUCCESS.
DWORD lastSystemError();

// A Win32 code wrapped in an HRESULT is unwrapped; other HRESULTs are kept.
DWORD systemErrorFromHresult(HRESULT result);

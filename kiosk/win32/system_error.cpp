/*
 * Turns failure reports into codes that callers can compare with ERROR_SUCCESS.
 */
#include "system_error.h"

DWORD lastSystemError()
{
    const DWORD code = GetLastError();
    return code != ERROR_SUCCESS ? code : static_cast<DWORD>(E_FAIL);
}

DWORD systemErrorFromHresult(HRESULT result)
{
    if (SUCCEEDED(result)) {
        return ERROR_SUCCESS;
    }
    // For example, 0x80070002 becomes 2, ERROR_FILE_NOT_FOUND.
    if (HRESULT_FACILITY(result) == FACILITY_WIN32) {
        return static_cast<DWORD>(HRESULT_CODE(result));
    }
    return static_cast<DWORD>(result);
}

/*
 * Identifies the process at the other end of a named pipe and, from its id, the account it runs
 * as.
 */
#include "pipe_peer.h"

#include "account_sid.h"
#include "system_error.h"

#include <windows.h>

unsigned long readPipePeerProcessId(void *pipe, unsigned long &processId)
{
    processId = 0;
    DWORD flags = 0;
    if (!GetNamedPipeInfo(pipe, &flags, nullptr, nullptr, nullptr)) {
        return lastSystemError();
    }
    ULONG id = 0;
    // The flag tells which end this handle is: the server's end asks for the client's id, the
    // client's end for the server's.
    const BOOL read = (flags & PIPE_SERVER_END) != 0 ? GetNamedPipeClientProcessId(pipe, &id)
                                                     : GetNamedPipeServerProcessId(pipe, &id);
    if (!read) {
        return lastSystemError();
    }
    processId = id;
    return ERROR_SUCCESS;
}

unsigned long readPipePeerAccountSid(void *pipe, std::wstring &sid)
{
    sid.clear();
    unsigned long processId = 0;
    if (const unsigned long result = readPipePeerProcessId(pipe, processId); result != ERROR_SUCCESS) {
        return result;
    }
    // Without access to the peer's token, this still falls back to the process list.
    return readProcessAccountSid(processId, sid);
}

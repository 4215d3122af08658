#pragma once

#include <string>

// The process at the other end of a connected named pipe: the client's on a
// server end, the server's on a client end. pipe is the pipe's HANDLE.
// Returns the system's code (ERROR_SUCCESS on success).
unsigned long readPipePeerProcessId(void *pipe, unsigned long &processId);

// The account (see account_sid.h) of the process at the other end of the
// pipe. Returns the system's code; sid is empty on failure.
unsigned long readPipePeerAccountSid(void *pipe, std::wstring &sid);

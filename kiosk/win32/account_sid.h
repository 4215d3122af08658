#pragma once

#include <string>

// The security identifier of the account a process runs as, in its text form
// ("S-1-5-21-…"), read from the process token. Each returns the system's code
// (ERROR_SUCCESS on success); sid is empty on failure.

// This process's account.
unsigned long readOwnAccountSid(std::wstring &sid);

// The account of the process with the id; needs the right to query it (any
// process of the same user has it).
unsigned long readProcessAccountSid(unsigned long processId, std::wstring &sid);

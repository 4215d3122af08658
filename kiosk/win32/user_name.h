#pragma once

#include <string>

// The account name of the user this process runs as (GetUserNameW). Returns
// the system's code (ERROR_SUCCESS on success); name is empty on failure.
unsigned long readUserName(std::wstring &name);

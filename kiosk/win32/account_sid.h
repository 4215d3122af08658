#pragma once

#include <string>

// The SID of LocalSystem, the account of system services.
inline constexpr wchar_t localSystemSid[] = L"S-1-5-18";

// The SID ("S-1-5-21-...") of the account a process runs as: the user of its
// token, else (a process this account may not open, such as a service) the
// user the terminal services list for it. Returns the system's code; sid is
// empty on failure.
unsigned long readProcessAccountSid(unsigned long pid, std::wstring &sid);

// The SID of the account this process runs as.
unsigned long readOwnAccountSid(std::wstring &sid);

// "DOMAIN\name" of an account (LookupAccountSidW); empty when the system
// cannot name it.
std::wstring accountNameOfSid(const std::wstring &sid);

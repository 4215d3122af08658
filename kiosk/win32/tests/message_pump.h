#pragma once

#include <windows.h>

#include <functional>

// Dispatches this thread's messages, as the kiosk's event loop does, until
// done() holds or the time-out passes (generous: a slow machine only waits
// longer). Returns done().
bool pumpMessagesUntil(const std::function<bool()> &done, DWORD timeoutMilliseconds = 20000);

/*
 * Alternates between asking done() and emptying the message queue, and sleeps in between until
 * input comes or time runs out.
 */
#include "message_pump.h"

#include <algorithm>

bool pumpMessagesUntil(const std::function<bool()> &done, DWORD timeoutMilliseconds)
{
    const ULONGLONG deadline = GetTickCount64() + timeoutMilliseconds;
    while (!done()) {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) {
            return done();
        }
        // Waits at most 50 ms at a time, so that a done() that turns true without a message is
        // still noticed.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, 50)),
                                  QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return true;
}

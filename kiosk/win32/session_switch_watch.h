#pragma once

#include "message_window.h"

#include <functional>
#include <string>

// Turns this session's connects and disconnects (a fast user switch, a remote
// session taking over the console) into calls of "activate" and
// "deactivate". Locks, unlocks, log-ons and log-offs are not switches.
// Registers a message-only window for session-change notifications and
// unregisters it when destroyed. Belongs to the creating thread, whose
// message loop must run. Neither copied nor moved: the window calls back here.
class SessionSwitchWatch {
public:
    using MethodCall = std::function<void(const std::wstring &method)>;

    explicit SessionSwitchWatch(MethodCall call);
    ~SessionSwitchWatch();
    SessionSwitchWatch(const SessionSwitchWatch &) = delete;
    SessionSwitchWatch &operator=(const SessionSwitchWatch &) = delete;

    // ERROR_SUCCESS when the window exists and is registered; else the
    // system's code of the step that failed. A window whose registration
    // failed still turns the messages it gets into calls.
    DWORD registrationError() const { return m_error; }
    HWND window() const { return m_window.get(); }

private:
    std::optional<LRESULT> handle(UINT message, WPARAM wParam);

    MethodCall m_call;
    MessageWindow m_window;
    DWORD m_error = ERROR_SUCCESS;
    bool m_registered = false;
};

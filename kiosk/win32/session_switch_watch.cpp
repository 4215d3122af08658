/*
 * Translates session-change messages into method names and passes them to the callback. The
 * constructor creates the window before registering it, and keeps the first failing step's code in
 * m_error.
 */
#include "session_switch_watch.h"

#include "system_error.h"

#include <wtsapi32.h>

namespace {

const wchar_t *methodFor(WPARAM change)
{
    switch (change) {
    case WTS_CONSOLE_CONNECT:
    case WTS_REMOTE_CONNECT:
        return L"activate";
    case WTS_CONSOLE_DISCONNECT:
    case WTS_REMOTE_DISCONNECT:
        return L"deactivate";
    default:
        return nullptr;
    }
}

} // namespace

SessionSwitchWatch::SessionSwitchWatch(MethodCall call)
    : m_call(std::move(call))
{
    m_error = m_window.create([this](UINT message, WPARAM wParam, LPARAM) { return handle(message, wParam); });
    if (m_error != ERROR_SUCCESS) {
        return;
    }
    m_registered = WTSRegisterSessionNotification(m_window.get(), NOTIFY_FOR_THIS_SESSION) != FALSE;
    if (!m_registered) {
        m_error = lastSystemError();
    }
}

SessionSwitchWatch::~SessionSwitchWatch()
{
    // Runs before the members are destroyed, so the window handle still exists here.
    if (m_registered) {
        WTSUnRegisterSessionNotification(m_window.get());
    }
}

std::optional<LRESULT> SessionSwitchWatch::handle(UINT message, WPARAM wParam)
{
    if (message != WM_WTSSESSION_CHANGE) {
        return std::nullopt;
    }
    if (const wchar_t *method = methodFor(wParam); method && m_call) {
        m_call(method);
    }
    // Session changes that are not switches also end here, answered with 0 but without a call.
    return 0;
}

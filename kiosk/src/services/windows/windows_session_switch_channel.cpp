/*
 * Passes the method names reported by the session watch on to the handler; those that come before
 * a handler is set are dropped.
 */
#include "services/windows/windows_session_switch_channel.h"

#include "diagnostics/logging/logging.h"
#include "session_switch_watch.h"
#include "system_error_text.h"

WindowsSessionSwitchChannel::WindowsSessionSwitchChannel()
    : m_watch(std::make_unique<SessionSwitchWatch>([this](const std::wstring &method) {
        if (m_handler) {
            m_handler(QString::fromStdWString(method));
        }
    }))
{
    // A failed registration is only a warning: the kiosk runs on without following user switches.
    if (const unsigned long error = m_watch->registrationError()) {
        getPrefixLogger(QStringLiteral("[main] "))
            .w(QStringLiteral("Cannot follow user switches: ") + QString::fromStdWString(systemErrorText(error)));
    }
}

WindowsSessionSwitchChannel::~WindowsSessionSwitchChannel() = default;

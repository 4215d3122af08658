#pragma once

#include "services/platform/fast_user_switch_channel.h"

#include <memory>

class SessionSwitchWatch;

// "kiosk2/fastUserSwitch" on Windows: the session's disconnects and connects
// (a fast user switch, a remote session taking the console) become
// "deactivate" and "activate".
class WindowsSessionSwitchChannel : public FastUserSwitchChannel {
public:
    WindowsSessionSwitchChannel();
    ~WindowsSessionSwitchChannel() override;

    void setMethodCallHandler(Handler handler) override { m_handler = std::move(handler); }

    // The watch, for tests that play the system's part.
    SessionSwitchWatch &watch() { return *m_watch; }

private:
    Handler m_handler;
    std::unique_ptr<SessionSwitchWatch> m_watch;
};

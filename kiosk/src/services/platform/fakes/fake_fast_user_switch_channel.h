#pragma once

#include "services/platform/fast_user_switch_channel.h"

// Lets a test play the host calling the channel.
class FakeFastUserSwitchChannel : public FastUserSwitchChannel {
public:
    void setMethodCallHandler(Handler handler) override { m_handler = std::move(handler); }
    void call(const QString &method)
    {
        if (m_handler) {
            m_handler(method);
        }
    }
    bool hasHandler() const { return bool(m_handler); }

private:
    Handler m_handler;
};

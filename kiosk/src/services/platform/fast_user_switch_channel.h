#pragma once

#include <QString>

#include <functional>

// The window host's "kiosk2/fastUserSwitch" channel: the host calls
// "deactivate" when the user's desktop is switched away, "activate" when
// it comes back. The handler replies with no value.
class FastUserSwitchChannel {
public:
    using Handler = std::function<void(const QString &method)>;

    virtual ~FastUserSwitchChannel() = default;
    virtual void setMethodCallHandler(Handler handler) = 0;
};

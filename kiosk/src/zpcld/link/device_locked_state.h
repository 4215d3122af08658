#pragma once

#include <memory>

// Whether the last catalogue read found the device locked; shared by
// reference with the screens.
struct DeviceLockedState {
    bool locked = false;
};

using DeviceLockedStatePtr = std::shared_ptr<DeviceLockedState>;

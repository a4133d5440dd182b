// When to tell the user that the mouse's battery runs low: once, when the mouse runs on battery
// and its level falls to 15 % or below, and again only after it has been charged. A level that
// is already low when the mouse is first seen is not announced.
#pragma once

#include "device/DeviceSession.h"

namespace vexmo {

class LowBatteryRule {
public:
    static constexpr int kLowPercent = 15;

    // Each status the mouse reported; true when the user is to be told now.
    bool Observe(const DeviceStatus& status);

private:
    bool seen_ = false;
    bool told_ = false;
};

}  // namespace vexmo

#include "device/LowBatteryRule.h"

namespace vexmo {

bool LowBatteryRule::Observe(const DeviceStatus& status) {
    if (!status.reported) return false;
    const bool low = status.charging == 0 && status.battery <= kLowPercent;
    if (status.charging != 0) told_ = false;  // charged again: the next fall is announced
    if (!seen_) {
        seen_ = true;
        told_ = low;  // low already when first seen: the tooltip says it, nothing pops up
        return false;
    }
    if (!low || told_) return false;
    told_ = true;
    return true;
}

}  // namespace vexmo

// What the tray icon tells: its tip names the program, the current profile and the battery with
// its charging state, kept up to date; and a desktop notification when the battery runs low,
// with or without a tray icon.
#pragma once

#include "base/Text.h"
#include "device/DeviceSession.h"
#include "device/LowBatteryRule.h"

namespace vexmo {

struct ConfigModel;
class LanguageTable;

class TrayStatus {
public:
    // After every refresh and device tick: sets the tip when it changed (with an icon shown),
    // notifies when due.
    void Update(const ConfigModel& model, const DeviceStatus& status);

    // The tip: the title, the profile's name, and once the mouse reported it the battery line.
    static Text TipText(const ConfigModel& model, const DeviceStatus& status);
    static Text LowBatteryText(const LanguageTable& language, int percent);

private:
    Text tip_;
    LowBatteryRule lowBattery_;
};

}  // namespace vexmo

// Identifiers of the main window's controls, shared by the window and the subsystems' handlers
// of their notices.
#pragma once

namespace vexmo {

// Control identifiers of the main window.
namespace id {
constexpr int kClose = 2001;
constexpr int kMinimise = 2002;
constexpr int kFirstButtonSlot = 2013;  // to 2018: mouse buttons 1 to 6
constexpr int kMacroManager = 2062;
constexpr int kRestore = 2045;
constexpr int kHeaderDpi = 3001;
constexpr int kHeaderSystem = 3003;
constexpr int kHeaderPolling = 3004;
constexpr int kHeaderSensor = 3011;
constexpr int kFirstDpiSwitch = 3260;     // to 3267
constexpr int kFirstDpiColour = 3270;     // to 3277
constexpr int kFirstDpiLabel = 3290;      // to 3297
constexpr int kFirstDpiValue = 3300;      // to 3307
constexpr int kFirstPollingRadio = 3030;  // to 3033: 125, 250, 500, 1000 Hz
constexpr int kFirstPollingLabel = 3142;  // to 3145
constexpr int kMouseSettings = 3330;
constexpr int kBatteryText = 3405;
constexpr int kSleepTime = 3500;
constexpr int kSleepTimeText = 3407;
constexpr int kMoveLighting = 3501;
constexpr int kProfileMenu = 3502;
constexpr int kLink = 3503;
constexpr int kMotionWakeup = 3504;
constexpr int kLiftNear = 3510;
constexpr int kLiftFar = 3511;
constexpr int kButtonSlotNotice = 1028;
}  // namespace id

}  // namespace vexmo

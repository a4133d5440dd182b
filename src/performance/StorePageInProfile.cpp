/*
 * Copies every performance control of the page into the current slot's profile, making that slot
 * the current tab on the way.
 */
#include "performance/StorePageInProfile.h"

#include "performance/PerformancePage.h"
#include "settings/ConfigModel.h"
#include "ui/CCheckButton.h"
#include "ui/CPowerManageButton.h"

namespace vexmo {

void StorePageInProfile(ConfigModel& model, PerformancePage& page) {
    // The tab is set to the current slot first, so the profile written is always the current
    // slot's.
    model.currentSlotTab = model.currentSlot();
    ProfileRecord& profile = model.profiles[static_cast<size_t>(model.currentSlotTab)];
    page.holders().Store(profile);
    profile.setNumber(kMoveLightingOnOffMode, page.moveLighting()->ticked() ? 1 : 0);
    profile.setNumber(kMotionWakeup, page.motionWakeup()->ticked() ? 1 : 0);
    profile.setNumber(kPowerDownTime, page.sleepTime()->value());
    profile.currentDpiLevel = static_cast<uint8_t>(page.workingDpiPosition());
    profile.dpiOffOnFlag = page.dpiSwitchMask();
    // Near stores 1 and far stores 2, the same two codes NormaliseAsPageWrite keeps.
    profile.setNumber(kLiftDetectionHeight, page.liftNearSelected() ? 1 : 2);
}

}  // namespace vexmo

/*
 * Pure rules for editing a profile's DPI and sensor fields. The active DPI level is stored as a
 * position among the enabled levels, not as a level number, so switching a level below the active
 * one shifts that position. Switching keeps at least one level on. NormaliseAsPageWrite runs the
 * sensor holders' load and store, then forces the power and lift fields into the values the
 * window's controls produce.
 */
#include "performance/DpiLevelRules.h"

#include <algorithm>
#include <bit>

#include "performance/SensorPageHolders.h"

namespace vexmo {

namespace {

// What the polling radios store: the index and its name (capital Z, like the factory default).
constexpr const char16_t* kPollingNames[4] = {u"125HZ", u"250HZ", u"500HZ", u"1000HZ"};

}  // namespace

int PositionAfterSwitch(uint8_t flagsBefore, int position, int level, bool nowOn) {
    // active is the level the position pointed to under the old flags; when there is none, the
    // position is kept.
    const int active = DpiStepTable::LevelOfPosition(flagsBefore, position);
    if (active < 0) return position;
    // A level switched on below the active one pushes it one position later; a level above it
    // leaves the position as it is.
    if (nowOn) return active > level ? position + 1 : position;
    // Switching off the active level moves to the previous position, or stays at 0 when it was the
    // first.
    if (active == level) return position > 0 ? position - 1 : position;
    if (active > level) return position - 1;
    return position;
}

DpiSwitchOutcome SwitchDpiLevel(ProfileRecord& profile, int level, bool on) {
    if (level < 0 || level >= ProfileRecord::kDpiLevels) return DpiSwitchOutcome::Unchanged;
    const uint8_t before = profile.dpiOffOnFlag;
    const auto bit = static_cast<uint8_t>(1u << level);
    if (((before & bit) != 0) == on) return DpiSwitchOutcome::Unchanged;
    // before equal to bit means this level is the only one on.
    if (!on && before == bit) return DpiSwitchOutcome::LastLevelKept;
    // The position is computed from the old flags, so it must be set before dpiOffOnFlag changes.
    profile.currentDpiLevel =
        static_cast<uint8_t>(PositionAfterSwitch(before, profile.currentDpiLevel, level, on));
    profile.dpiOffOnFlag = on ? (before | bit) : (before & ~bit);
    return DpiSwitchOutcome::Changed;
}

bool ActivateDpiLevel(ProfileRecord& profile, int level) {
    if (level < 0 || level >= ProfileRecord::kDpiLevels) return false;
    const unsigned flags = profile.dpiOffOnFlag;
    if (((flags >> level) & 1u) == 0) return false;
    // The position is the number of enabled levels below: flags 0b1011 and level 3 give
    // popcount(0b011) = 2.
    profile.currentDpiLevel = static_cast<uint8_t>(std::popcount(flags & ((1u << level) - 1)));
    return true;
}

int StepForResolution(const DpiStepTable& steps, int count, long dpi) {
    if (count <= 0) return -1;
    for (int i = 0; i < count; ++i) {
        if (static_cast<long long>(steps.resolution(i)) >= dpi) return i;
    }
    return count - 1;
}

void SetPollingRate(ProfileRecord& profile, int index) {
    // An out-of-range index falls back to 3, the 1000 Hz rate.
    if (index < 0 || index > 3) index = 3;
    profile.pollingRateValue = {static_cast<uint8_t>(index), 0, 0};
    profile.pollingRateName = kPollingNames[index];
}

std::optional<int> PollingIndexOfRate(long hz) {
    for (int i = 0; i < 4; ++i)
        if (kPollingRates[i] == hz) return i;
    return std::nullopt;
}

void NormaliseAsPageWrite(ProfileRecord& profile) {
    SensorPageHolders holders;
    holders.Load(profile);
    holders.Store(profile);
    profile.setNumber(kMoveLightingOnOffMode, profile.number(kMoveLightingOnOffMode) == 1);
    profile.setNumber(kMotionWakeup, profile.number(kMotionWakeup) == 1);
    // The sleep time is clamped to 3..10 minutes, so a stored 0 becomes 3.
    profile.setNumber(kPowerDownTime, std::clamp<long>(profile.number(kPowerDownTime),
                                                       kMinSleepMinutes, kMaxSleepMinutes));
    // Any lift value other than 1 becomes 2, matching the far radio.
    profile.setNumber(kLiftDetectionHeight, profile.number(kLiftDetectionHeight) == 1 ? 1 : 2);
}

}  // namespace vexmo

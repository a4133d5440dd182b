// The rules every path that edits DPI levels and the sensor page follows (the main window's
// controls and the command-line tool): switching a level on or off while keeping the active one,
// making a level active, snapping a typed resolution to the sensor's steps, the polling rate and
// the page write's conversions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "performance/DpiStepTable.h"
#include "settings/ProfileRecord.h"

namespace vexmo {

// The working position after switch `level` changed, given the flags before the click; the same
// level stays active when it can, and switching off the active level moves to the one before.
int PositionAfterSwitch(uint8_t flagsBefore, int position, int level, bool nowOn);

enum class DpiSwitchOutcome { Changed, Unchanged, LastLevelKept };
// Turns level 0..7 on or off in the profile, moving the active position as the window does.
// The last enabled level is never switched off (LastLevelKept, nothing changed).
DpiSwitchOutcome SwitchDpiLevel(ProfileRecord& profile, int level, bool on);

// Makes level 0..7 the active one; false (nothing changed) when that level is switched off.
bool ActivateDpiLevel(ProfileRecord& profile, int level);

// The step a typed resolution snaps to: the first whose resolution reaches it, else the last.
// -1 when the table has no steps.
int StepForResolution(const DpiStepTable& steps, int count, long dpi);

// Polling rate index 0..3 (125, 250, 500, 1000 Hz) with the name the window's radios store.
void SetPollingRate(ProfileRecord& profile, int index);
// The index of a rate in Hz; nullopt for any other rate.
std::optional<int> PollingIndexOfRate(long hz);
constexpr int kPollingRates[4] = {125, 250, 500, 1000};

// The power-down times the window offers, in minutes.
constexpr int kMinSleepMinutes = 3;
constexpr int kMaxSleepMinutes = 10;

// The page write's conversions of the sensor page for a profile edited without the window's
// controls: what writing the controls back after a display refresh would store.
void NormaliseAsPageWrite(ProfileRecord& profile);

}  // namespace vexmo

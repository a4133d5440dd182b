// Profile operations that need no window: the listed slots, switching the current slot, and
// importing a profile file into a slot only when it really is one.
#pragma once

#include <string>
#include <vector>

namespace vexmo {

struct ConfigModel;

// The listed slots in menu order, as the profile menu lists them (the listing read mended).
std::vector<int> ListedSlots(const ConfigModel& model);

// Makes a listed slot current (settings and the in-memory slot; the files follow with the save).
// False, nothing changed, for a slot that is not listed.
bool SwitchToSlot(ConfigModel& model, int slot);

// Reads the file into the slot, its names cleaned; the caller saves (and tells when that fails).
// A file that is not a complete profile changes nothing (false); the slot is not reset to the
// defaults.
bool ImportProfileFile(ConfigModel& model, int slot, const std::string& path);

}  // namespace vexmo

// Profile operations that need no window: the listed slots, switching the current slot, and
// importing a profile file into a listed slot only when it really is one, with the rules the
// window's own changes keep.
#pragma once

#include <string>
#include <vector>

#include "settings/ProfileImportRules.h"

namespace vexmo {

class MacroLibrary;
struct ConfigModel;

// The listed slots in menu order, as the profile menu lists them (the listing read mended).
std::vector<int> ListedSlots(const ConfigModel& model);
bool IsListed(const ConfigModel& model, int slot);

// Makes a listed slot current (settings and the in-memory slot; the files follow with the save).
// False, nothing changed, for a slot that is not listed.
bool SwitchToSlot(ConfigModel& model, int slot);

struct ProfileImport {
    enum class Result {
        Imported,     // the slot holds the file's profile, corrected where it broke a rule
        NotAProfile,  // the file is no whole profile (or cannot be read): nothing changed
        NotListed,    // the slot is not in the profile list: nothing changed
    };
    Result result = Result::NotAProfile;
    std::vector<ProfileCorrection> corrections;  // what the rules changed, in order
    explicit operator bool() const { return result == Result::Imported; }
};

// The one import of a profile file, for the window's menu and for vexmoctl: into a listed slot
// only, a whole profile file only (the slot is never reset to the defaults), its names cleaned
// and its values passed through ApplyProfileRules (library: where macro buttons look for their
// macros). The caller saves, shows and sends (when the slot is the current one).
ProfileImport ImportProfileFile(ConfigModel& model, int slot, const std::string& path,
                                const MacroLibrary* library = nullptr);

}  // namespace vexmo

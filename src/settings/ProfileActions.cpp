/*
 * Profile operations without a window, built on the listing that ProfileList reads from the
 * settings. Switching and importing both refuse any slot the listing does not hold.
 */
#include "settings/ProfileActions.h"

#include <algorithm>

#include "settings/ConfigModel.h"
#include "settings/ProfileFile.h"
#include "settings/ProfileList.h"
#include "settings/ProfileName.h"

namespace vexmo {

std::vector<int> ListedSlots(const ConfigModel& model) {
    // The listing is read afresh from the settings on each call rather than cached in the model.
    const ProfileList list = ProfileList::Read(model.settings);
    std::vector<int> slots;
    for (int position = 0; position < list.count(); ++position)
        slots.push_back(list.slotAt(position));
    return slots;
}

bool IsListed(const ConfigModel& model, int slot) {
    const std::vector<int> listed = ListedSlots(model);
    return std::find(listed.begin(), listed.end(), slot) != listed.end();
}

bool SwitchToSlot(ConfigModel& model, int slot) {
    if (!IsListed(model, slot)) return false;
    model.settings.SetCurrentProfile(slot);
    // CurrentProfile and the in-memory slot are set together because SaveCurrentProfileIndex
    // writes currentSlotTab back over CurrentProfile.
    model.currentSlotTab = slot;
    return true;
}

ProfileImport ImportProfileFile(ConfigModel& model, int slot, const std::string& path,
                                const MacroLibrary* library) {
    ProfileImport outcome;
    // An unlisted slot is reset by the next "add": what it took would be lost without a word.
    if (slot < 0 || slot >= ConfigModel::kSlots || !IsListed(model, slot)) {
        outcome.result = ProfileImport::Result::NotListed;
        return outcome;
    }
    ProfileRecord& target = model.profiles[static_cast<size_t>(slot)];
    // Reading into a copy leaves the slot untouched when the file fails half way, since a failed
    // read keeps the fields it read before the fault.
    ProfileRecord probe = target;
    if (!ReadProfileFile(probe, path)) return outcome;
    CleanImportedNames(probe, target.value(kProfileName));
    outcome.corrections = ApplyProfileRules(probe, {model.dpiSteps, model.language, library});
    target = std::move(probe);
    outcome.result = ProfileImport::Result::Imported;
    return outcome;
}

}  // namespace vexmo

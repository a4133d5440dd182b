#include "settings/ProfileActions.h"

#include <algorithm>

#include "settings/ConfigModel.h"
#include "settings/ProfileFile.h"
#include "settings/ProfileList.h"
#include "settings/ProfileName.h"

namespace vexmo {

std::vector<int> ListedSlots(const ConfigModel& model) {
    const ProfileList list = ProfileList::Read(model.settings);
    std::vector<int> slots;
    for (int position = 0; position < list.count(); ++position)
        slots.push_back(list.slotAt(position));
    return slots;
}

bool SwitchToSlot(ConfigModel& model, int slot) {
    const std::vector<int> listed = ListedSlots(model);
    if (std::find(listed.begin(), listed.end(), slot) == listed.end()) return false;
    model.settings.SetCurrentProfile(slot);
    model.currentSlotTab = slot;
    return true;
}

bool ImportProfileFile(ConfigModel& model, int slot, const std::string& path) {
    if (slot < 0 || slot >= ConfigModel::kSlots) return false;
    ProfileRecord probe = model.profiles[static_cast<size_t>(slot)];
    if (!ReadProfileFile(probe, path)) return false;
    CleanImportedNames(probe, model.profiles[static_cast<size_t>(slot)].value(kProfileName));
    model.profiles[static_cast<size_t>(slot)] = std::move(probe);
    return true;
}

}  // namespace vexmo

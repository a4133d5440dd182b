#include "settings/ProfileActions.h"

#include <algorithm>

#include "settings/ConfigModel.h"
#include "settings/ProfileFile.h"

namespace vexmo {

std::vector<int> ListedSlots(const ConfigModel& model) {
    std::vector<int> slots;
    const long count = std::clamp<long>(model.settings.ProfileShowCount(), 0, ConfigModel::kSlots);
    for (int position = 0; position < count; ++position) {
        const long slot = model.settings.ProfileShowList(position);
        if (slot < 0 || slot >= ConfigModel::kSlots) continue;
        if (std::find(slots.begin(), slots.end(), slot) != slots.end()) continue;
        slots.push_back(static_cast<int>(slot));
    }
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
    model.profiles[static_cast<size_t>(slot)] = std::move(probe);
    model.SaveCurrentProfileIndex();
    model.SaveAllProfiles();
    return true;
}

}  // namespace vexmo

#include "settings/ConfigModel.h"

#include <algorithm>
#include <filesystem>

#include "settings/ProfileFile.h"
#include "settings/ProfileList.h"
#include "settings/SetAside.h"

namespace vexmo {

namespace {

// Whether path, with links and dot segments resolved, lies inside folder.
bool isInside(const std::string& path, const std::string& folder) {
    namespace fs = std::filesystem;
    if (path.empty() || path.front() != '/') return false;
    std::error_code ec;
    const fs::path resolved = fs::weakly_canonical(fs::path(path), ec);
    if (ec) return false;
    const fs::path base = fs::weakly_canonical(fs::path(folder), ec);
    if (ec) return false;
    const auto [end, at] =
        std::mismatch(base.begin(), base.end(), resolved.begin(), resolved.end());
    // The folder's own path (or one with an empty last part for a trailing '/') is no file.
    return (end == base.end() || end->empty()) && at != resolved.end() && !at->empty();
}

}  // namespace

bool ConfigModel::LoadSettings() {
    problems = {};
    settingsKept = false;
    profileKept.fill(false);
    const FileState state = settings.Read(configPath());
    const bool readWithoutFault = state == FileState::Read;
    if (state == FileState::Unreadable) {
        // The user's file stays as it is; the run goes on the defaults.
        problems.unreadable.push_back(configPath());
        settingsKept = true;
        settings.ResetToDefaults(dataDirectory);
    } else if (!readWithoutFault) {
        settings.ResetToDefaults(dataDirectory);
        sensorId = settings.Sensor();
        if (state == FileState::Damaged) {
            // Each file the defaults replace is kept first; one that cannot be moved is not
            // written over.
            settingsKept = !setAside(configPath());
            for (int slot = 0; slot < kSlots; ++slot)
                profileKept[static_cast<size_t>(slot)] = !setAside(defaultProfilePath(slot));
        }
        SaveSettings();
        for (int slot = 0; slot < kSlots; ++slot) {
            ResetProfile(profiles[slot], slot, language, sensorId);
            if (!profileKept[static_cast<size_t>(slot)])
                SaveProfileFile(profiles[slot], profilePath(slot));
        }
    }
    for (int slot = 0; slot < kSlots; ++slot) {
        if (!isInside(profilePath(slot), configFolder())) {
            problems.rejectedPaths.push_back(profilePath(slot));
            settings.SetProfileSlotPath(slot, defaultProfilePath(slot));
        }
    }
    // The listed slots and the current one are mended in memory; the next save writes them.
    MendProfileListing(settings);
    // The sensor is taken before the profiles load, so a profile reset because its file is
    // damaged gets the DPI levels of the sensor the settings name.
    sensorId = settings.Sensor();
    for (int slot = 0; slot < kSlots; ++slot)
        LoadProfileFile(*this, slot, profilePath(slot));

    const auto adjustedFor = static_cast<uint16_t>(~settings.PreST());
    if (adjustedFor != sensorId) {
        settings.SetPreST(static_cast<uint16_t>(~sensorId));
        SaveCurrentProfileIndex();
        for (ProfileRecord& profile : profiles)
            ApplySensorDefaults(profile, sensorId);
        SaveAllProfiles();
    }
    return readWithoutFault;
}

bool ConfigModel::setAside(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return true;
    const std::string keptAs = SetAsideDamaged(path);
    if (keptAs.empty()) {
        problems.unreadable.push_back(path);
        return false;
    }
    problems.setAside.push_back(keptAs);
    return true;
}

bool ConfigModel::SaveSettings() const {
    return settingsKept || settings.SaveSettings(configPath());
}

bool ConfigModel::SaveCurrentProfileIndex() {
    settings.SetCurrentProfile(currentSlotTab);
    return SaveSettings();
}

bool ConfigModel::SaveAllProfiles() const {
    bool ok = true;
    for (int slot = 0; slot < kSlots; ++slot) {
        if (profileKept[static_cast<size_t>(slot)]) continue;
        ok = SaveProfileFile(profiles[slot], profilePath(slot)) && ok;
    }
    return ok;
}

bool ConfigModel::ChangeSensor(uint16_t newSensorId) {
    if (newSensorId == sensorId || !DpiStepTable::IsKnownSensor(newSensorId)) return false;
    sensorId = newSensorId;
    settings.SetSensor(sensorId);
    settings.SetPreST(static_cast<uint16_t>(~sensorId));
    SaveCurrentProfileIndex();
    for (ProfileRecord& profile : profiles)
        ApplySensorDefaults(profile, sensorId);
    SaveAllProfiles();
    BuildDpiSteps();
    return true;
}

}  // namespace vexmo

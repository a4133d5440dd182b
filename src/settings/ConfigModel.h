// What the configuration files fill: the language texts, the settings store, the five profile
// slots, the sensor and its DPI step table, with the operations that load and save them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/LanguageTable.h"
#include "performance/DpiStepTable.h"
#include "settings/FileProblems.h"
#include "settings/ProfileRecord.h"
#include "settings/SettingsStore.h"

namespace vexmo {

struct ConfigModel {
    static constexpr int kSlots = SettingsStore::kSlots;

    std::string dataDirectory;  // ends with '/'
    LanguageTable language;
    SettingsStore settings;
    std::array<ProfileRecord, kSlots> profiles{};
    uint16_t sensorId = 0;
    int currentSlotTab = 0;  // in-memory current slot, written back by SaveCurrentProfileIndex
    DpiStepTable dpiSteps;
    FileProblems problems;
    // Files that exist but could not be read, and a slot whose only path is another slot's file:
    // the run goes on without them and never writes over them.
    bool settingsKept = false;
    std::array<bool, kSlots> profileKept{};

    // The slot named by "CurrentProfile" (0 when that is not 0..4) and its record.
    int currentSlot() const { return settings.CurrentProfile(); }
    ProfileRecord& currentProfile() { return profiles[static_cast<size_t>(currentSlot())]; }
    const ProfileRecord& currentProfile() const {
        return profiles[static_cast<size_t>(currentSlot())];
    }

    std::string configFolder() const { return dataDirectory + "config/"; }
    std::string configPath() const { return configFolder() + "config.ini"; }
    std::string defaultProfilePath(int slot) const {
        return configFolder() + "default" + std::to_string(slot) + ".psf";
    }
    // The path entry of slot 0..4 in the settings.
    std::string profilePath(int slot) const { return settings.ProfileSlotPath(slot); }

    // Loads config/config.ini and the five profiles. A missing settings file is rebuilt: the
    // slots whose profile files exist are listed and loaded as they are (a first start, with
    // none, gets the defaults). A malformed one is replaced by the defaults together with all five
    // profile files, after the damaged files were set aside. A settings file that cannot be
    // opened is left alone and the run goes on defaults. A profile path that is not a profile
    // file of the slot's own (outside config/, no .psf file, another slot's file) is replaced by
    // the slot's default path. Profiles last adjusted for another sensor take that sensor's DPI
    // defaults. True when the settings file was read without fault; problems tells what was
    // wrong, including the files it had to write and could not.
    bool LoadSettings();
    // Writes the settings file (not one kept for being unreadable); false when it was not
    // written.
    bool SaveSettings() const;
    // "CurrentProfile" := currentSlotTab, then SaveSettings.
    bool SaveCurrentProfileIndex();
    // Each slot to its path entry (not those kept for being unreadable); false when any failed.
    bool SaveAllProfiles() const;
    // SaveCurrentProfileIndex and SaveAllProfiles, naming every file that could not be written.
    SaveReport SaveFiles();
    // Rebuilds the DPI step table for sensorId (unchanged for an unknown sensor).
    void BuildDpiSteps() { dpiSteps.Build(sensorId); }
    // Switches to a sensor the mouse reported: stores it, resets the DPI levels of all five
    // profiles, writes the files (whether they were written is for the caller's next SaveFiles to
    // find out) and rebuilds the step table. False (nothing changed) when it is
    // the current sensor or one without a step table.
    bool ChangeSensor(uint16_t newSensorId);

private:
    // Moves a damaged file out of the way of the defaults; true when nothing is left in the way.
    bool setAside(const std::string& path);
    // Without a settings file: lists the slots whose default profile files exist.
    void listExistingProfiles();
    // Replaces each profile path that is not a profile file of the slot's own. True for a slot
    // whose own default path is another slot's file too (a link made by hand): it is kept from
    // being written.
    std::array<bool, kSlots> checkProfilePaths();
    void noteWrite(const std::string& path, bool written);
};

}  // namespace vexmo

#include "settings/ConfigModel.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

#include "settings/ProfileFile.h"
#include "settings/ProfileList.h"
#include "settings/SetAside.h"

namespace vexmo {

namespace {

namespace fs = std::filesystem;

// Whether path, with links and dot segments resolved, lies inside folder.
bool isInside(const std::string& path, const std::string& folder) {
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

bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// Profile files carry the extension .psf, in any letter case.
bool isProfileName(const std::string& path) {
    const std::string extension = fs::path(path).extension().string();
    return extension.size() == 4 && extension[0] == '.' &&
           std::tolower(static_cast<unsigned char>(extension[1])) == 'p' &&
           std::tolower(static_cast<unsigned char>(extension[2])) == 's' &&
           std::tolower(static_cast<unsigned char>(extension[3])) == 'f';
}

// Which file a path names: its path with links resolved, and the file itself when it exists
// (so that a hard link is known too).
struct FileIdentity {
    fs::path resolved;
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;

    explicit FileIdentity(const std::string& path) {
        std::error_code ec;
        resolved = fs::weakly_canonical(fs::path(path), ec);
        if (ec) resolved = fs::path(path).lexically_normal();
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0) {
            exists = true;
            device = st.st_dev;
            inode = st.st_ino;
        }
    }
    bool sameAs(const FileIdentity& other) const {
        return resolved == other.resolved ||
               (exists && other.exists && device == other.device && inode == other.inode);
    }
};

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
    } else if (state == FileState::Missing) {
        // The profiles there are stay and are listed; the slots without one get the defaults
        // when they load below. A first start has none and gets the default listing.
        settings.ResetToDefaults(dataDirectory);
        listExistingProfiles();
        noteWrite(configPath(), SaveSettings());
    } else if (!readWithoutFault) {
        settings.ResetToDefaults(dataDirectory);
        sensorId = settings.Sensor();
        // Each file the defaults replace is kept first; one that cannot be moved is not
        // written over.
        settingsKept = !setAside(configPath());
        for (int slot = 0; slot < kSlots; ++slot)
            profileKept[static_cast<size_t>(slot)] = !setAside(defaultProfilePath(slot));
        noteWrite(configPath(), SaveSettings());
        for (int slot = 0; slot < kSlots; ++slot) {
            ResetProfile(profiles[slot], slot, language, sensorId);
            if (!profileKept[static_cast<size_t>(slot)])
                noteWrite(profilePath(slot), SaveProfileFile(profiles[slot], profilePath(slot)));
        }
    }
    const std::array<bool, kSlots> shared = checkProfilePaths();
    // The listed slots and the current one are mended in memory; the next save writes them.
    MendProfileListing(settings);
    // The sensor is taken before the profiles load, so a profile reset because its file is
    // damaged gets the DPI levels of the sensor the settings name.
    sensorId = settings.Sensor();
    for (int slot = 0; slot < kSlots; ++slot) {
        if (shared[static_cast<size_t>(slot)]) {
            // Its file belongs to another slot: this one runs on the defaults.
            ResetProfile(profiles[slot], slot, language, sensorId);
            continue;
        }
        LoadProfileFile(*this, slot, profilePath(slot));
    }

    const auto adjustedFor = static_cast<uint16_t>(~settings.PreST());
    if (adjustedFor != sensorId) {
        settings.SetPreST(static_cast<uint16_t>(~sensorId));
        for (ProfileRecord& profile : profiles)
            ApplySensorDefaults(profile, sensorId);
        const SaveReport saved = SaveFiles();
        problems.unwritten.insert(problems.unwritten.end(), saved.failed.begin(),
                                  saved.failed.end());
    }
    return readWithoutFault;
}

void ConfigModel::listExistingProfiles() {
    std::vector<int> order;
    for (int slot = 0; slot < kSlots; ++slot)
        if (exists(defaultProfilePath(slot))) order.push_back(slot);
    const auto listed = static_cast<int>(order.size());
    if (listed == 0) return;
    for (int slot = 0; slot < kSlots; ++slot)
        if (!exists(defaultProfilePath(slot))) order.push_back(slot);
    settings.SetProfileShowCount(listed);
    for (int position = 0; position < kSlots; ++position)
        settings.SetProfileShowList(position, order[static_cast<size_t>(position)]);
    settings.SetCurrentProfile(order.front());
}

std::array<bool, ConfigModel::kSlots> ConfigModel::checkProfilePaths() {
    using Reason = RejectedProfilePath::Reason;
    std::array<bool, kSlots> shared{};
    std::vector<FileIdentity> ownFiles;
    for (int slot = 0; slot < kSlots; ++slot)
        ownFiles.emplace_back(defaultProfilePath(slot));
    // A slot may use the file its path names unless an earlier slot took it, or it is the default
    // file of another slot (and not its own).
    std::vector<FileIdentity> taken;
    const auto belongsElsewhere = [&](int slot, const FileIdentity& file) {
        if (!file.sameAs(ownFiles[static_cast<size_t>(slot)])) {
            for (int other = 0; other < kSlots; ++other)
                if (other != slot && file.sameAs(ownFiles[static_cast<size_t>(other)])) return true;
        }
        return std::any_of(taken.begin(), taken.end(),
                           [&](const FileIdentity& t) { return file.sameAs(t); });
    };
    for (int slot = 0; slot < kSlots; ++slot) {
        const std::string path = profilePath(slot);
        std::optional<Reason> reason;
        if (!isInside(path, configFolder())) {
            reason = Reason::Outside;
        } else if (!isProfileName(path)) {
            reason = Reason::NotAProfile;
        } else if (belongsElsewhere(slot, FileIdentity(path))) {
            reason = Reason::NotItsOwn;
        }
        if (reason) {
            problems.rejectedPaths.push_back({slot, path, *reason});
            settings.SetProfileSlotPath(slot, defaultProfilePath(slot));
        }
        FileIdentity file(profilePath(slot));
        if (reason != Reason::NotItsOwn && belongsElsewhere(slot, file)) {
            // Even the slot's own name is another slot's file (a link made by hand).
            problems.rejectedPaths.push_back({slot, profilePath(slot), Reason::NotItsOwn});
        }
        if (belongsElsewhere(slot, file)) {
            shared[static_cast<size_t>(slot)] = true;
            profileKept[static_cast<size_t>(slot)] = true;
        } else {
            taken.push_back(std::move(file));
        }
    }
    return shared;
}

void ConfigModel::noteWrite(const std::string& path, bool written) {
    if (!written) problems.unwritten.push_back(path);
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

SaveReport ConfigModel::SaveFiles() {
    SaveReport report;
    if (!SaveCurrentProfileIndex()) report.failed.push_back(configPath());
    for (int slot = 0; slot < kSlots; ++slot) {
        if (profileKept[static_cast<size_t>(slot)]) continue;
        if (!SaveProfileFile(profiles[slot], profilePath(slot)))
            report.failed.push_back(profilePath(slot));
    }
    return report;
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

#include "settings/ConfigModel.h"

#include <gtest/gtest.h>

#include "SettingsFixture.h"
#include "settings/ProfileFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <map>

namespace vexmo {
namespace {

using namespace vexmo::test;
using Reason = RejectedProfilePath::Reason;

constexpr std::array<uint16_t, 8> kLevels3325 = {10, 22, 30, 46, 51, 58, 58, 50};
constexpr std::array<uint16_t, 8> kLevels3360 = {3, 7, 15, 31, 49, 59, 59, 59};

class ConfigModelTest : public ConfigFixture {
protected:
    // The default settings text for this directory with one line replaced.
    std::string configText(const std::string& from = "", const std::string& to = "") const {
        std::string text = replaceAll(golden("default_config.ini.txt"), "@DATA@", tmp.dir());
        return from.empty() ? text : replaceAll(text, from, to);
    }
    void writeConfig(const std::string& utf8) {
        writeBytes(config("config.ini"), markedUtf16(utf8));
    }

    // Writes a profile file for every slot whose levels all sit at step `step`.
    void writeMarkedProfiles(uint16_t step) {
        for (int slot = 0; slot < 5; ++slot) {
            ProfileRecord r;
            ResetProfile(r, slot, model.language, 0x3325);
            r.xySetting.fill(step);
            r.namedValues[kProfileName].value = u"Saved " + formatDec(slot);
            ASSERT_TRUE(SaveProfileFile(r, profileFile(slot)));
        }
    }
    // Names in the config folder that start with prefix.
    std::vector<std::string> named(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(tmp.dir() + "config")) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) == 0) found.push_back(config(name));
        }
        return found;
    }
    ConfigModel freshModel() const {
        ConfigModel fresh;
        fresh.dataDirectory = model.dataDirectory;
        fresh.language = model.language;
        return fresh;
    }
    std::string defaultProfileBytes(int slot) const {
        ProfileRecord r;
        ResetProfile(r, slot, model.language, 0x3325);
        TempDir other;
        SaveProfileFile(r, other.file("p.psf"));
        return readBytes(other.file("p.psf"));
    }
};

TEST_F(ConfigModelTest, FirstStartWritesTheDefaultSettingsAndFiveProfiles) {
    EXPECT_FALSE(model.LoadSettings());
    EXPECT_EQ(readBytes(config("config.ini")), defaultConfigBytes());
    EXPECT_EQ(readBytes(profileFile(0)), markedUtf16(golden("default_profile0.psf.txt")));
    for (int slot = 0; slot < 5; ++slot) {
        EXPECT_EQ(readBytes(profileFile(slot)), defaultProfileBytes(slot)) << slot;
        EXPECT_EQ(model.profiles[slot].xySetting, kLevels3325);
    }
    EXPECT_EQ(model.profiles[3].value(kProfileName), u"Profile 4");
    EXPECT_EQ(model.sensorId, 0x3325);
    EXPECT_EQ(model.currentSlot(), 0);
}

// Without a settings file the profile files there are stay as they are and are the ones listed;
// only the missing slots get default files. With none at all (a first start), the defaults.
TEST_F(ConfigModelTest, MissingSettingsListTheProfilesThereAreAndNeverOverwriteThem) {
    struct Case {
        std::vector<int> present;
        std::vector<int> order;  // the listing: the present slots first
    };
    const Case cases[] = {
        {{0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}},
        {{3}, {3, 0, 1, 2, 4}},
        {{1, 4}, {1, 4, 0, 2, 3}},
        {{}, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.present));
        std::filesystem::remove_all(tmp.dir() + "config");
        std::filesystem::create_directories(tmp.dir() + "config");
        writeMarkedProfiles(5);
        std::map<int, std::string> kept;
        for (int slot = 0; slot < 5; ++slot) {
            if (std::find(c.present.begin(), c.present.end(), slot) == c.present.end()) {
                std::filesystem::remove(profileFile(slot));
            } else {
                kept[slot] = readBytes(profileFile(slot));
            }
        }

        ConfigModel fresh = freshModel();
        EXPECT_FALSE(fresh.LoadSettings());
        EXPECT_TRUE(fresh.problems.setAside.empty());
        for (const auto& [slot, bytes] : kept) {
            EXPECT_EQ(readBytes(profileFile(slot)), bytes) << slot;
            EXPECT_EQ(fresh.profiles[slot].value(kProfileName), u"Saved " + formatDec(slot));
        }
        const int listed = c.present.empty() ? 3 : static_cast<int>(c.present.size());
        EXPECT_EQ(fresh.settings.ProfileShowCount(), listed);
        for (int position = 0; position < 5; ++position)
            EXPECT_EQ(fresh.settings.ProfileShowList(position), c.order[position]) << position;
        EXPECT_EQ(fresh.currentSlot(), c.order[0]);
        for (int slot = 0; slot < 5; ++slot) {
            if (kept.count(slot) != 0) continue;
            EXPECT_EQ(readBytes(profileFile(slot)), defaultProfileBytes(slot)) << slot;
        }
        // The rebuilt settings are written, and the next start reads them as they are.
        ConfigModel next = freshModel();
        EXPECT_TRUE(next.LoadSettings());
        EXPECT_EQ(next.currentSlot(), c.order[0]);
        EXPECT_EQ(next.settings.ProfileShowCount(), listed);
        if (c.present.empty()) {
            EXPECT_EQ(readBytes(config("config.ini")), defaultConfigBytes());
        }
    }
}

TEST_F(ConfigModelTest, MalformedSettingsRestoreDefaultsAndRewriteEveryProfile) {
    const std::pair<const char*, std::string> cases[] = {
        {"header letter case", replaceAll(configText(), "[Setting]", "[SETTING]")},
        {"seventeenth entry", configText() + "Extra=1\n"},
        {"empty current profile", configText("CurrentProfile=0", "CurrentProfile=")},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        writeConfig(text);
        writeMarkedProfiles(5);
        ConfigModel fresh;
        fresh.dataDirectory = model.dataDirectory;
        fresh.language = model.language;
        EXPECT_FALSE(fresh.LoadSettings());
        EXPECT_EQ(readBytes(config("config.ini")), defaultConfigBytes());
        for (int slot = 0; slot < 5; ++slot) {
            EXPECT_EQ(readBytes(profileFile(slot)), defaultProfileBytes(slot));
            EXPECT_EQ(fresh.profiles[slot].xySetting, kLevels3325);
        }
    }
}

TEST_F(ConfigModelTest, GoodSettingsLoadTheProfilesAsStored) {
    writeConfig(configText("CurrentProfile=0", "CurrentProfile=2"));
    writeMarkedProfiles(5);
    const std::string before = readBytes(profileFile(1));
    EXPECT_TRUE(model.LoadSettings());
    EXPECT_EQ(model.currentSlot(), 2);
    EXPECT_EQ(&model.currentProfile(), &model.profiles[2]);
    EXPECT_EQ(model.currentProfile().value(kProfileName), u"Saved 2");
    EXPECT_EQ(model.profiles[4].xySetting[7], 5);
    EXPECT_EQ(readBytes(profileFile(1)), before);
    EXPECT_EQ(readBytes(config("config.ini")),
              markedUtf16(configText("CurrentProfile=0", "CurrentProfile=2")));
}

TEST_F(ConfigModelTest, ConsistentSensorPairChangesNothing) {
    writeConfig(configText("Sensor=0x3325\nPreST=0xCCDA", "Sensor=0x3360\nPreST=0xCC9F"));
    writeMarkedProfiles(5);
    const std::string before = readBytes(profileFile(0));
    EXPECT_TRUE(model.LoadSettings());
    EXPECT_EQ(model.sensorId, 0x3360);
    EXPECT_EQ(model.profiles[0].xySetting[0], 5);
    EXPECT_EQ(readBytes(profileFile(0)), before);
}

TEST_F(ConfigModelTest, SensorCheckAppliesTheSensorDefaultsToAllSlots) {
    writeConfig(replaceAll(configText("Sensor=0x3325", "Sensor=0x3360"), "CurrentProfile=0",
                           "CurrentProfile=2"));
    writeMarkedProfiles(5);
    EXPECT_TRUE(model.LoadSettings());
    EXPECT_EQ(model.sensorId, 0x3360);
    EXPECT_EQ(model.settings.entry(SettingsStore::kPreST).value, u"0xCC9F");
    // Start-up has not taken the current slot yet, so slot 0 becomes current.
    EXPECT_EQ(model.currentSlot(), 0);
    EXPECT_EQ(
        readBytes(config("config.ini")),
        markedUtf16(configText("Sensor=0x3325\nPreST=0xCCDA", "Sensor=0x3360\nPreST=0xCC9F")));
    for (int slot = 0; slot < 5; ++slot) {
        EXPECT_EQ(model.profiles[slot].xySetting, kLevels3360);
        EXPECT_EQ(model.profiles[slot].value(kProfileName), u"Saved " + formatDec(slot));
        ProfileRecord onDisk;
        ASSERT_TRUE(ReadProfileFile(onDisk, profileFile(slot)));
        EXPECT_EQ(onDisk, model.profiles[slot]);
    }
}

// A damaged profile is reset for the sensor the settings name, not for an unset one.
TEST_F(ConfigModelTest, DamagedProfileIsResetForTheConfiguredSensor) {
    writeConfig(configText("Sensor=0x3325\nPreST=0xCCDA", "Sensor=0x3360\nPreST=0xCC9F"));
    writeMarkedProfiles(5);
    writeBytes(profileFile(3), markedUtf16("[Setting]\nProfileName=cut short\n"));
    EXPECT_TRUE(model.LoadSettings());
    EXPECT_EQ(model.profiles[3].xySetting, kLevels3360);
    EXPECT_EQ(model.profiles[3].value(kProfileName), u"Profile 4");
    ProfileRecord onDisk;
    ASSERT_TRUE(ReadProfileFile(onDisk, profileFile(3)));
    EXPECT_EQ(onDisk, model.profiles[3]);
    EXPECT_EQ(model.profiles[2].xySetting[0], 5);
}

TEST_F(ConfigModelTest, OutOfRangeCurrentProfileCountsAsSlotZero) {
    writeConfig(configText("CurrentProfile=0", "CurrentProfile=7"));
    EXPECT_TRUE(model.LoadSettings());
    EXPECT_EQ(model.currentSlot(), 0);
    EXPECT_EQ(&model.currentProfile(), &model.profiles[0]);
}

TEST_F(ConfigModelTest, ChangeSensorResetsLevelsWritesFilesAndRebuildsSteps) {
    ASSERT_FALSE(model.LoadSettings());
    model.BuildDpiSteps();
    ASSERT_EQ(model.dpiSteps.count(), 59);
    model.currentSlotTab = 1;
    model.profiles[2].xySetting.fill(1);
    model.profiles[2].currentDpiLevel = 4;

    EXPECT_FALSE(model.ChangeSensor(0x3325));  // the current sensor
    EXPECT_FALSE(model.ChangeSensor(0x1234));  // no step table for it
    EXPECT_EQ(model.settings.Sensor(), 0x3325);
    EXPECT_EQ(model.profiles[2].xySetting[0], 1);

    EXPECT_TRUE(model.ChangeSensor(0x3360));
    EXPECT_EQ(model.sensorId, 0x3360);
    EXPECT_EQ(model.dpiSteps.count(), 121);
    EXPECT_TRUE(model.dpiSteps.capability());
    SettingsStore onDisk;
    ASSERT_TRUE(onDisk.ReadFile(config("config.ini")));
    EXPECT_EQ(onDisk.entry(SettingsStore::kSensor).value, u"0x3360");
    EXPECT_EQ(onDisk.entry(SettingsStore::kPreST).value, u"0xCC9F");
    EXPECT_EQ(onDisk.CurrentProfile(), 1);
    for (int slot = 0; slot < 5; ++slot) {
        EXPECT_EQ(model.profiles[slot].xySetting, kLevels3360);
        EXPECT_EQ(model.profiles[slot].currentDpiLevel, 0);
        ProfileRecord saved;
        ASSERT_TRUE(ReadProfileFile(saved, profileFile(slot)));
        EXPECT_EQ(saved, model.profiles[slot]);
    }
}

// A settings file that cannot be read as expected is never overwritten without being kept: the
// damaged file and the profiles the defaults replace are set aside first, the file written
// instead is one the next start accepts, and the profiles of that next start stay.
TEST_F(ConfigModelTest, DamagedSettingsAreSetAsideAndTheNextStartKeepsItsProfiles) {
    std::string utf16be;
    for (char16_t unit : u"\uFEFF" + fromUtf8(configText())) {
        utf16be.push_back(static_cast<char>(unit >> 8));
        utf16be.push_back(static_cast<char>(unit & 0xFF));
    }
    std::string firstTwelveLines = configText();
    size_t at = 0;
    for (int line = 0; line < 12; ++line)
        at = firstTwelveLines.find('\n', at) + 1;
    firstTwelveLines.resize(at);
    const std::pair<const char*, std::string> cases[] = {
        {"first twelve lines", markedUtf16(firstTwelveLines)},
        {"cut inside the last line", markedUtf16(configText().substr(0, configText().size() - 9))},
        {"header only", markedUtf16("[Setting]\n")},
        {"UTF-8", configText()},
        {"UTF-16 big-endian", utf16be},
        {"blank line", markedUtf16(configText("PreST=0xCCDA\n", "PreST=0xCCDA\n\n"))},
        {"garbage", std::string("\x7F\x45\x4C\x46\x02\x01\x01\x00\xFF\xFE", 10)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        for (const std::string& old : named("config.ini.damaged-"))
            std::filesystem::remove(old);
        for (const std::string& old : named("default"))
            std::filesystem::remove(old);
        writeBytes(config("config.ini"), bytes);
        writeMarkedProfiles(5);
        const std::string savedProfile = readBytes(profileFile(2));

        ConfigModel first = freshModel();
        EXPECT_FALSE(first.LoadSettings());
        const auto keptSettings = named("config.ini.damaged-");
        ASSERT_EQ(keptSettings.size(), 1u);
        EXPECT_EQ(readBytes(keptSettings[0]), bytes);
        const auto keptProfile = named("default2.psf.damaged-");
        ASSERT_EQ(keptProfile.size(), 1u);
        EXPECT_EQ(readBytes(keptProfile[0]), savedProfile);
        EXPECT_EQ(first.problems.setAside.size(), 6u);
        EXPECT_EQ(readBytes(config("config.ini")), defaultConfigBytes());

        // The next start reads what the first wrote and keeps a profile changed meanwhile.
        first.profiles[1].xySetting.fill(7);
        ASSERT_TRUE(first.SaveAllProfiles());
        ConfigModel second = freshModel();
        EXPECT_TRUE(second.LoadSettings());
        EXPECT_FALSE(second.problems.any());
        EXPECT_EQ(second.profiles[1].xySetting[0], 7);
    }
}

// A file that is there but cannot be opened (a pipe here; permissions for other users) is not
// damaged: it stays as it is, the run goes on the defaults, and no save writes over it.
TEST_F(ConfigModelTest, UnreadableFilesAreLeftAloneForTheWholeRun) {
    writeConfig(configText());
    writeMarkedProfiles(5);
    ASSERT_EQ(std::filesystem::remove(profileFile(2)) ? 0 : -1, 0);
    ASSERT_EQ(mkfifo(profileFile(2).c_str(), 0600), 0);
    ASSERT_TRUE(model.LoadSettings());
    EXPECT_EQ(model.problems.unreadable, std::vector<std::string>{profileFile(2)});
    EXPECT_EQ(model.profiles[2].value(kProfileName), u"Profile 3");
    EXPECT_EQ(model.profiles[1].value(kProfileName), u"Saved 1");
    model.profiles[2].xySetting.fill(9);
    model.profiles[1].xySetting.fill(9);
    EXPECT_TRUE(model.SaveAllProfiles());
    EXPECT_TRUE(std::filesystem::is_fifo(profileFile(2)));
    EXPECT_TRUE(named("default2.psf.").empty());
    ProfileRecord one;
    ASSERT_TRUE(ReadProfileFile(one, profileFile(1)));
    EXPECT_EQ(one.xySetting[0], 9);

    // The settings file itself: nothing is replaced, every profile loads from its own file.
    std::filesystem::remove(config("config.ini"));
    ASSERT_EQ(mkfifo(config("config.ini").c_str(), 0600), 0);
    ConfigModel fresh = freshModel();
    EXPECT_FALSE(fresh.LoadSettings());
    EXPECT_EQ(fresh.problems.unreadable.front(), config("config.ini"));
    EXPECT_TRUE(fresh.problems.setAside.empty());
    EXPECT_EQ(fresh.profiles[1].xySetting[0], 9);
    EXPECT_TRUE(fresh.SaveCurrentProfileIndex());
    EXPECT_TRUE(std::filesystem::is_fifo(config("config.ini")));

    if (geteuid() != 0) {  // permissions stop every user but the superuser
        std::filesystem::remove(config("config.ini"));
        writeConfig(configText());
        ASSERT_EQ(chmod(config("config.ini").c_str(), 0), 0);
        ConfigModel locked = freshModel();
        EXPECT_FALSE(locked.LoadSettings());
        EXPECT_TRUE(locked.problems.setAside.empty());
        EXPECT_EQ(locked.profiles[1].xySetting[0], 9);
        chmod(config("config.ini").c_str(), 0600);
        EXPECT_EQ(readBytes(config("config.ini")), markedUtf16(configText()));
    }
}

// A profile path entry may only name a file inside the data folder's config/: anything else is
// replaced by the slot's own path, and the file it named is never written.
TEST_F(ConfigModelTest, ProfilePathsOutsideTheConfigFolderAreReplaced) {
    TempDir elsewhere;
    writeBytes(elsewhere.file("notes.txt"), "the user's notes");
    const std::string outside[] = {
        elsewhere.file("notes.txt"), "notes.txt",           tmp.dir() + "config/../notes.txt",
        tmp.dir() + "config",        tmp.dir() + "config/", tmp.dir() + "configX/default2.psf",
    };
    for (const std::string& path : outside) {
        SCOPED_TRACE(path);
        writeConfig(configText("ProfileSlot2URL=" + tmp.dir() + "config/default2.psf",
                               "ProfileSlot2URL=" + path));
        writeMarkedProfiles(5);
        ConfigModel fresh = freshModel();
        EXPECT_TRUE(fresh.LoadSettings());
        EXPECT_EQ(fresh.profilePath(2), profileFile(2));
        EXPECT_EQ(fresh.problems.rejectedPaths,
                  (std::vector<RejectedProfilePath>{{2, path, Reason::Outside}}));
        EXPECT_EQ(fresh.profiles[2].value(kProfileName), u"Saved 2");
        EXPECT_TRUE(fresh.SaveAllProfiles());
        EXPECT_TRUE(fresh.SaveSettings());
        EXPECT_EQ(readBytes(elsewhere.file("notes.txt")), "the user's notes");
        EXPECT_FALSE(std::filesystem::exists(tmp.dir() + "notes.txt"));
    }
    // Inside config/, other names and subfolders are the user's choice.
    std::filesystem::create_directories(config("mine"));
    writeConfig(configText("config/default2.psf", "config/mine/game.psf"));
    ConfigModel fresh = freshModel();
    EXPECT_TRUE(fresh.LoadSettings());
    EXPECT_EQ(fresh.profilePath(2), config("mine/game.psf"));
    EXPECT_TRUE(fresh.problems.rejectedPaths.empty());
}

// Each slot's path must name a profile file of its own: not another slot's file (by name, through
// a link or a hard link) nor any other file of the program. Such a path is replaced by the slot's
// own, and the file it named is neither read into the slot nor written.
TEST_F(ConfigModelTest, ProfilePathsThatAreNotTheSlotsOwnFileAreReplaced) {
    std::filesystem::create_symlink(profileFile(0), config("link.psf"));
    const std::pair<std::string, Reason> cases[] = {
        {profileFile(0), Reason::NotItsOwn},
        {tmp.dir() + "config/./default4.psf", Reason::NotItsOwn},
        {config("link.psf"), Reason::NotItsOwn},
        {config("hard.psf"), Reason::NotItsOwn},
        {config("mine.psf"), Reason::NotItsOwn},  // slot 1 names it first
        {config("config.ini"), Reason::NotAProfile},
        {config("MacroLibraryFile.mlf"), Reason::NotAProfile},
        {config("Lan.txt"), Reason::NotAProfile},
        {config("LanSetting.ini"), Reason::NotAProfile},
    };
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path);
        writeMarkedProfiles(5);
        std::filesystem::remove(config("hard.psf"));
        std::filesystem::create_hard_link(profileFile(0), config("hard.psf"));
        writeBytes(config("MacroLibraryFile.mlf"), "the macros");
        writeBytes(config("Lan.txt"), "the texts");
        writeBytes(config("LanSetting.ini"), "the choice");
        writeConfig(replaceAll(
            configText("ProfileSlot2URL=" + profileFile(2), "ProfileSlot2URL=" + path),
            "ProfileSlot1URL=" + profileFile(1), "ProfileSlot1URL=" + config("mine.psf")));
        const std::string configBefore = readBytes(config("config.ini"));
        ProfileRecord slot1;
        ResetProfile(slot1, 1, model.language, 0x3325);
        slot1.setValue(kProfileName, u"Mine");
        ASSERT_TRUE(SaveProfileFile(slot1, config("mine.psf")));

        ConfigModel fresh = freshModel();
        EXPECT_TRUE(fresh.LoadSettings());
        EXPECT_EQ(fresh.problems.rejectedPaths,
                  (std::vector<RejectedProfilePath>{{2, path, reason}}));
        EXPECT_EQ(fresh.profilePath(2), profileFile(2));
        EXPECT_EQ(fresh.profilePath(1), config("mine.psf"));
        EXPECT_EQ(fresh.profiles[2].value(kProfileName), u"Saved 2");
        EXPECT_EQ(fresh.profiles[1].value(kProfileName), u"Mine");

        // Changes to the other slots are not undone by slot 2, and nothing else is written.
        fresh.profiles[0].setPowerDownTime(9);
        fresh.profiles[4].setPowerDownTime(8);
        fresh.profiles[2].setPowerDownTime(3);
        ASSERT_TRUE(fresh.SaveAllProfiles());
        ProfileRecord onDisk;
        ASSERT_TRUE(ReadProfileFile(onDisk, profileFile(0)));
        EXPECT_EQ(onDisk.number(kPowerDownTime), 9);
        ASSERT_TRUE(ReadProfileFile(onDisk, profileFile(4)));
        EXPECT_EQ(onDisk.number(kPowerDownTime), 8);
        ASSERT_TRUE(ReadProfileFile(onDisk, config("mine.psf")));
        EXPECT_EQ(onDisk.value(kProfileName), u"Mine");
        EXPECT_EQ(readBytes(config("MacroLibraryFile.mlf")), "the macros");
        EXPECT_EQ(readBytes(config("Lan.txt")), "the texts");
        EXPECT_EQ(readBytes(config("LanSetting.ini")), "the choice");
        EXPECT_EQ(readBytes(config("config.ini")), configBefore);
        EXPECT_TRUE(std::filesystem::is_symlink(config("link.psf")));
    }
}

// A slot whose own file is, by a link made by hand, another slot's file has no file to take: it
// runs on the defaults and is never written, so the other slot keeps its data.
TEST_F(ConfigModelTest, SlotWhoseOwnFileIsAnotherSlotsIsNeverWritten) {
    writeConfig(configText());
    writeMarkedProfiles(5);
    std::filesystem::remove(profileFile(3));
    std::filesystem::create_symlink(profileFile(1), profileFile(3));
    ConfigModel fresh = freshModel();
    EXPECT_TRUE(fresh.LoadSettings());
    EXPECT_EQ(fresh.problems.rejectedPaths,
              (std::vector<RejectedProfilePath>{{3, profileFile(3), Reason::NotItsOwn}}));
    EXPECT_EQ(fresh.profiles[3].value(kProfileName), u"Profile 4");
    fresh.profiles[3].setPowerDownTime(3);
    fresh.profiles[1].setPowerDownTime(9);
    ASSERT_TRUE(fresh.SaveFiles().ok());
    ProfileRecord onDisk;
    ASSERT_TRUE(ReadProfileFile(onDisk, profileFile(1)));
    EXPECT_EQ(onDisk.number(kPowerDownTime), 9);
    EXPECT_TRUE(std::filesystem::is_symlink(profileFile(3)));
}

// A data folder whose path is not UTF-8 keeps its bytes in the settings and the profile paths.
TEST_F(ConfigModelTest, DataFolderThatIsNotUtf8KeepsItsBytes) {
    const std::string data = tmp.dir() + "caf\xE9-\xFF/";
    std::filesystem::create_directories(data + "config");
    ConfigModel first;
    first.dataDirectory = data;
    first.language = model.language;
    EXPECT_FALSE(first.LoadSettings());
    for (int slot = 0; slot < 5; ++slot) {
        EXPECT_EQ(first.profilePath(slot), data + "config/default" + std::to_string(slot) + ".psf");
        EXPECT_TRUE(std::filesystem::is_regular_file(first.profilePath(slot))) << slot;
    }
    ConfigModel second;
    second.dataDirectory = data;
    second.language = model.language;
    EXPECT_TRUE(second.LoadSettings());
    EXPECT_FALSE(second.problems.any());
    EXPECT_EQ(second.profilePath(4), data + "config/default4.psf");
}

}  // namespace
}  // namespace vexmo

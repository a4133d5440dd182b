#include "settings/ProfileActions.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/UserText.h"
#include "settings/ConfigModel.h"
#include "settings/ProfileFile.h"
#include "settings/TestFiles.h"

namespace vexmo {
namespace {

// The listing as the profile menu shows it: mended when read (count clamped to 1..5, bad or
// repeated entries replaced in place by the missing slots in ascending order; a count that is no
// plain number gives the default three).
TEST(ProfileActions, ListedSlotsAreTheMenusMendedListing) {
    struct Case {
        int count;
        std::array<int, 5> list;
        std::vector<int> listed;
    };
    const Case cases[] = {
        {3, {0, 1, 2, 3, 4}, {0, 1, 2}},       {5, {4, 2, 0, 1, 3}, {4, 2, 0, 1, 3}},
        {4, {0, 9, 2, -1, 3}, {0, 1, 2, 4}},   {5, {1, 1, 1, 2, 2}, {1, 0, 3, 2, 4}},
        {9, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}}, {-2, {0, 1, 2, 3, 4}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        ConfigModel model;
        model.settings.ResetToDefaults("/nowhere/");
        model.settings.SetProfileShowCount(c.count);
        for (int i = 0; i < 5; ++i)
            model.settings.SetProfileShowList(i, c.list[i]);
        EXPECT_EQ(ListedSlots(model), c.listed) << c.count;
    }
}

TEST(ProfileActions, SwitchingTakesOnlyAListedSlot) {
    ConfigModel model;
    model.settings.ResetToDefaults("/nowhere/");
    EXPECT_TRUE(SwitchToSlot(model, 2));
    EXPECT_EQ(model.currentSlot(), 2);
    EXPECT_EQ(model.currentSlotTab, 2);
    EXPECT_FALSE(SwitchToSlot(model, 3));  // three are listed by default
    EXPECT_FALSE(SwitchToSlot(model, -1));
    EXPECT_EQ(model.currentSlot(), 2);
}

// A model loaded from a data folder of its own, on the first start's defaults.
class ProfileImporting : public ::testing::Test {
protected:
    void SetUp() override {
        model.dataDirectory = dir.dir();
        std::filesystem::create_directories(dir.dir() + "config");
        model.LoadSettings();
    }
    test::TempDir dir;
    ConfigModel model;
};

TEST_F(ProfileImporting, ImportingSomethingElseLeavesTheSlotAlone) {
    model.profiles[1].setPowerDownTime(9);
    model.SaveAllProfiles();
    const std::string slotFile = model.profilePath(1);
    const std::string before = test::readBytes(slotFile);
    test::writeBytes(dir.file("bad.psf"), before.substr(0, before.size() / 2));  // truncated

    EXPECT_EQ(ImportProfileFile(model, 1, dir.file("bad.psf")).result,
              ProfileImport::Result::NotAProfile);
    EXPECT_EQ(model.profiles[1].number(kPowerDownTime), 9);
    EXPECT_EQ(test::readBytes(slotFile), before);

    ASSERT_TRUE(SaveProfileFile(model.profiles[1], dir.file("good.psf")));
    const ProfileImport imported = ImportProfileFile(model, 2, dir.file("good.psf"));
    EXPECT_TRUE(imported);
    EXPECT_TRUE(imported.corrections.empty());
    EXPECT_EQ(model.profiles[2], model.profiles[1]);
    // The caller saves.
    EXPECT_TRUE(model.SaveFiles().ok());
    ProfileRecord written;
    ASSERT_TRUE(ReadProfileFile(written, model.profilePath(2)));
    EXPECT_EQ(written, model.profiles[1]);
}

// A slot out of the list is a deleted profile: the next "add" resets it, so nothing is imported
// into it, not even a good file.
TEST_F(ProfileImporting, NothingIsImportedIntoASlotOutOfTheList) {
    ProfileRecord other = model.profiles[0];
    other.setPowerDownTime(4);
    ASSERT_TRUE(SaveProfileFile(other, dir.file("good.psf")));
    for (const int slot : {3, 4, -1, 5}) {
        const ProfileRecord before = model.profiles[static_cast<size_t>(std::clamp(slot, 0, 4))];
        EXPECT_EQ(ImportProfileFile(model, slot, dir.file("good.psf")).result,
                  ProfileImport::Result::NotListed)
            << slot;
        EXPECT_EQ(model.profiles[static_cast<size_t>(std::clamp(slot, 0, 4))], before) << slot;
    }
}

// The file's values pass the window's rules: the corrections are made and listed.
TEST_F(ProfileImporting, AnImportedProfilePassesTheWindowsRules) {
    model.sensorId = 0x3325;
    model.BuildDpiSteps();
    ProfileRecord hostile = model.profiles[0];
    for (ButtonAssignment& button : hostile.buttons)
        button.code = {0, 0, 0};
    hostile.dpiOffOnFlag = 0;
    hostile.setValue(kPowerDownTime, u"-5");
    ASSERT_TRUE(SaveProfileFile(hostile, dir.file("hostile.psf")));
    const ProfileImport imported = ImportProfileFile(model, 1, dir.file("hostile.psf"));
    ASSERT_TRUE(imported);
    std::vector<ProfileCorrection::Rule> rules;
    for (const ProfileCorrection& correction : imported.corrections)
        rules.push_back(correction.rule);
    EXPECT_EQ(rules, (std::vector<ProfileCorrection::Rule>{ProfileCorrection::Rule::LeftClick,
                                                           ProfileCorrection::Rule::DpiLevels,
                                                           ProfileCorrection::Rule::SleepTime}));
    const ProfileRecord& slot = model.profiles[1];
    EXPECT_EQ(slot.buttons[0].code, (ButtonCode{0x10, 0x01, 0x00}));
    EXPECT_EQ(slot.dpiOffOnFlag, 0x01);
    EXPECT_EQ(slot.number(kPowerDownTime), 3);
}

// An imported file's names are kept as the name dialogs keep them; a profile name of nothing but
// controls and blanks keeps the slot's own name.
TEST_F(ProfileImporting, AnImportedProfilesNamesAreCleaned) {
    ProfileRecord imported = model.profiles[0];
    imported.setValue(kProfileName, u"\tRacing\rnight ");
    imported.buttons[2].name = u"Fire\u0085";
    imported.buttons[2].macro.name = Text(300, u'm');
    ASSERT_TRUE(SaveProfileFile(imported, dir.file("racing.psf")));
    ASSERT_TRUE(ImportProfileFile(model, 2, dir.file("racing.psf")));
    EXPECT_EQ(model.profiles[2].value(kProfileName), u"Racing night");
    EXPECT_EQ(model.profiles[2].buttons[2].name, u"Fire");
    EXPECT_EQ(model.profiles[2].buttons[2].macro.name, Text(kMaxNameLength, u'm'));

    const Text before = model.profiles[1].value(kProfileName);
    imported.setValue(kProfileName, u"\x1B\x07  ");
    ASSERT_TRUE(SaveProfileFile(imported, dir.file("blank.psf")));
    ASSERT_TRUE(ImportProfileFile(model, 1, dir.file("blank.psf")));
    EXPECT_EQ(model.profiles[1].value(kProfileName), before);
    // The caller saves; the cleaned name is what reaches the slot's file.
    ASSERT_TRUE(model.SaveFiles().ok());
    ProfileRecord written;
    ASSERT_TRUE(ReadProfileFile(written, model.profilePath(2)));
    EXPECT_EQ(written.value(kProfileName), u"Racing night");
}

}  // namespace
}  // namespace vexmo

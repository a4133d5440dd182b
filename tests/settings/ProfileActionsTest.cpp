#include "settings/ProfileActions.h"

#include <gtest/gtest.h>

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

TEST(ProfileActions, ImportingSomethingElseLeavesTheSlotAlone) {
    test::TempDir dir;
    ConfigModel model;
    model.dataDirectory = dir.dir();
    std::filesystem::create_directories(dir.dir() + "config");
    model.LoadSettings();
    model.profiles[1].setPowerDownTime(9);
    model.SaveAllProfiles();
    const std::string slotFile = model.profilePath(1);
    const std::string before = test::readBytes(slotFile);
    test::writeBytes(dir.file("bad.psf"), before.substr(0, before.size() / 2));  // truncated

    EXPECT_FALSE(ImportProfileFile(model, 1, dir.file("bad.psf")));
    EXPECT_EQ(model.profiles[1].number(kPowerDownTime), 9);
    EXPECT_EQ(test::readBytes(slotFile), before);

    ASSERT_TRUE(SaveProfileFile(model.profiles[1], dir.file("good.psf")));
    EXPECT_TRUE(ImportProfileFile(model, 3, dir.file("good.psf")));
    EXPECT_EQ(model.profiles[3], model.profiles[1]);
    // The caller saves.
    EXPECT_TRUE(model.SaveFiles().ok());
    ProfileRecord written;
    ASSERT_TRUE(ReadProfileFile(written, model.profilePath(3)));
    EXPECT_EQ(written, model.profiles[1]);
}

// An imported file's names are kept as the name dialogs keep them; a profile name of nothing but
// controls and blanks keeps the slot's own name.
TEST(ProfileActions, AnImportedProfilesNamesAreCleaned) {
    test::TempDir dir;
    ConfigModel model;
    model.dataDirectory = dir.dir();
    std::filesystem::create_directories(dir.dir() + "config");
    model.LoadSettings();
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

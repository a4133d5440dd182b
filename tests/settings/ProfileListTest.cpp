// The listing of profile slots (mending on read, delete and add), the current slot kept listed,
// and the name rule, with names written to and read back from the profile file.
#include "settings/ProfileList.h"

#include <gtest/gtest.h>

#include "SettingsFixture.h"
#include "base/UserText.h"
#include "settings/ProfileFile.h"

namespace vexmo {
namespace {

using namespace vexmo::test;

// Returns the store read back from the file, not the one filled with defaults, so the tests see
// the entries exactly as a later load would; a failed read is recorded as a test failure, but the
// store is still returned.
SettingsStore Listing(const char16_t* count, std::array<const char16_t*, 5> entries,
                      const char16_t* current = u"0") {
    TempDir tmp;
    SettingsStore settings;
    settings.ResetToDefaults(tmp.dir());
    // Entries are stored as text: write them through a settings file to keep any text.
    Text text = u"[Setting]\n";
    // Every entry is written in table order, so the file has the full table; as the reading cases
    // show, keys are taken by position, so the order matters and the key text does not.
    for (int i = 0; i < SettingsStore::kEntries; ++i) {
        Text value = settings.entry(i).value;
        if (i == SettingsStore::kCurrentProfile) value = current;
        if (i == SettingsStore::kProfileShowCount) value = count;
        // Only positions kProfileShowList0 to kProfileShowList0 + 4 take the given texts, with
        // entries[0] at the first listed position; all other entries keep their default values.
        if (i >= SettingsStore::kProfileShowList0 && i < SettingsStore::kProfileShowList0 + 5)
            value = entries[static_cast<size_t>(i - SettingsStore::kProfileShowList0)];
        text += settings.entry(i).key + u"=" + value + u"\n";
    }
    writeBytes(tmp.file("config.ini"), markedUtf16(toUtf8(text)));
    SettingsStore read;
    EXPECT_TRUE(read.ReadFile(tmp.file("config.ini")));
    return read;
}

// Reads all kSlots positions, not just the first count, so the tests also see where the unlisted
// slots sit after mending or removal.
std::vector<int> Order(const ProfileList& list) {
    std::vector<int> order;
    for (int p = 0; p < ProfileList::kSlots; ++p)
        order.push_back(list.slotAt(p));
    return order;
}

// A count of zero becomes 1, but a negative count or one with no number falls back to 3, and 9 is
// clamped to 5. Bad or repeated positions take the unused slots in ascending order, and valid ones
// stay where they are: {2,2,2,0,0} keeps the first 2 and the first 0, and the three later copies
// become 1, 3 and 4, giving {2,1,3,0,4}. In the listing, "1x" and " " count as no number.
TEST(ProfileList, ReadMendsCountAndEntries) {
    struct Case {
        const char* name;
        const char16_t* count;
        std::array<const char16_t*, 5> entries;
        int wantCount;
        std::vector<int> wantOrder;
    };
    const Case cases[] = {
        {"defaults", u"3", {u"0", u"1", u"2", u"3", u"4"}, 3, {0, 1, 2, 3, 4}},
        {"kept as stored", u"4", {u"3", u"0", u"4", u"1", u"2"}, 4, {3, 0, 4, 1, 2}},
        {"count zero", u"0", {u"0", u"1", u"2", u"3", u"4"}, 1, {0, 1, 2, 3, 4}},
        {"count negative", u"-2", {u"0", u"1", u"2", u"3", u"4"}, 3, {0, 1, 2, 3, 4}},
        {"count too high", u"9", {u"0", u"1", u"2", u"3", u"4"}, 5, {0, 1, 2, 3, 4}},
        {"count no number", u"x", {u"0", u"1", u"2", u"3", u"4"}, 3, {0, 1, 2, 3, 4}},
        {"entry out of range", u"3", {u"0", u"7", u"2", u"3", u"4"}, 3, {0, 1, 2, 3, 4}},
        {"repeated entries", u"5", {u"2", u"2", u"2", u"0", u"0"}, 5, {2, 1, 3, 0, 4}},
        {"no numbers", u"2", {u"a", u" ", u"-1", u"3", u"1x"}, 2, {0, 1, 2, 3, 4}},
        {"valid kept in place", u"3", {u"4", u"x", u"1", u"9", u"0"}, 3, {4, 2, 1, 3, 0}},
    };
    for (const Case& c : cases) {
        // Each case uses the default current slot "0"; what happens to the current slot is covered
        // by MendProfileListing below.
        const ProfileList list = ProfileList::Read(Listing(c.count, c.entries));
        EXPECT_EQ(list.count(), c.wantCount) << c.name;
        EXPECT_EQ(Order(list), c.wantOrder) << c.name;
    }
}

// Removing slot 1 from a count of 4 moves it to the last position, giving {0,2,3,4,1}. nextFree is
// 4, not the smaller 1, so the next Add takes the first unlisted slot by position, not by number.
TEST(ProfileList, DeleteMovesTheSlotLastAndAddReusesTheFirstUnlisted) {
    SettingsStore settings = Listing(u"4", {u"0", u"1", u"2", u"3", u"4"});
    ProfileList list = ProfileList::Read(settings);
    ASSERT_TRUE(list.Remove(1));
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(Order(list), (std::vector<int>{0, 2, 3, 4, 1}));
    EXPECT_EQ(list.nextFree(), 4);
    // Write stores the count and all five positions, so the removed slot's place at position 4
    // survives a re-read.
    list.Write(settings);
    EXPECT_EQ(settings.ProfileShowCount(), 3);
    EXPECT_EQ(settings.entry(SettingsStore::kProfileShowList0 + 4).value, u"1");

    ProfileList reread = ProfileList::Read(settings);
    EXPECT_FALSE(reread.Remove(1));  // not listed any more
    // The first Add lists slot 4 at position 3 and the second lists slot 1; with all five listed,
    // nextFree is -1 and Add fails.
    ASSERT_TRUE(reread.Add());
    EXPECT_EQ(reread.count(), 4);
    EXPECT_EQ(reread.slotAt(3), 4);
    ASSERT_TRUE(reread.Add());
    EXPECT_TRUE(reread.full());
    EXPECT_EQ(reread.nextFree(), -1);
    EXPECT_FALSE(reread.Add());
}

TEST(ProfileList, TheLastListedSlotStays) {
    ProfileList list = ProfileList::Read(Listing(u"1", {u"2", u"0", u"1", u"3", u"4"}));
    // With only one slot listed, Remove refuses and the count stays at 1.
    EXPECT_FALSE(list.Remove(2));
    EXPECT_EQ(list.count(), 1);
}

// When the current slot is not listed, it becomes the slot at the first listed position: 4 becomes
// 0, 9 becomes 3, and "x" becomes 4. The result is true for any mend, so the last case reports a
// change even though slot 4 stays current: only the count of 7 was mended to 5.
TEST(ProfileList, MendingKeepsTheCurrentSlotListed) {
    struct Case {
        const char16_t* count;
        std::array<const char16_t*, 5> entries;
        const char16_t* current;
        int wantCurrent;
        bool changed;
    };
    const Case cases[] = {
        {u"3", {u"0", u"1", u"2", u"3", u"4"}, u"2", 2, false},
        {u"3", {u"0", u"1", u"2", u"3", u"4"}, u"4", 0, true},  // unlisted
        {u"3", {u"3", u"1", u"2", u"0", u"4"}, u"9", 3, true},  // no slot
        {u"2", {u"4", u"3", u"2", u"1", u"0"}, u"x", 4, true},
        {u"7", {u"0", u"1", u"2", u"3", u"4"}, u"4", 4, true},  // count mended
    };
    for (const Case& c : cases) {
        SettingsStore settings = Listing(c.count, c.entries, c.current);
        EXPECT_EQ(MendProfileListing(settings), c.changed) << toUtf8(c.current);
        // Comparing the stored text checks that the mend rewrites the entry itself, so "x" is
        // stored as "4".
        EXPECT_EQ(settings.entry(SettingsStore::kCurrentProfile).value, formatDec(c.wantCurrent));
        EXPECT_TRUE(ProfileList::Read(settings).isListed(settings.CurrentProfile()));
    }
}

TEST_F(ConfigFixture, LoadingMendsTheListingAndTheCurrentSlot) {
    // With no settings file yet, LoadSettings returns false and the model keeps the defaults.
    ASSERT_FALSE(model.LoadSettings());  // first start: the defaults
    model.settings.SetProfileShowCount(12);
    // This makes the listing {0,3,2,3,4}; on reload the second 3, at position 3, takes the unused
    // slot 1, and the count of 12 is clamped to 5, which keeps slot 4 listed.
    model.settings.SetProfileShowList(1, 3);  // 3 twice
    model.settings.SetCurrentProfile(4);
    ASSERT_TRUE(model.SaveSettings());
    // A fresh model on the same data directory, so its state comes only from the files that
    // SaveSettings wrote.
    ConfigModel reloaded;
    reloaded.dataDirectory = tmp.dir();
    reloaded.language = testLanguage();
    ASSERT_TRUE(reloaded.LoadSettings());
    EXPECT_EQ(reloaded.settings.ProfileShowCount(), 5);
    EXPECT_EQ(Order(ProfileList::Read(reloaded.settings)), (std::vector<int>{0, 3, 2, 1, 4}));
    EXPECT_EQ(reloaded.currentSlot(), 4);
}

TEST(ProfileName, NamesSurviveTheProfileFile) {
    TempDir tmp;
    for (const Text& typed : {Text(u"赛车 = 2"), Text(u"=x="), Text(u" lead and trail "),
                              Text(u"line\nbreak"), Text(u"ProfileName=Evil\nKey0Name=x")}) {
        ProfileRecord record;
        ResetProfile(record, 1, testLanguage(), 0x3325);
        // Each typed text goes through CleanName before it is stored. The full record must compare
        // equal after the trip through the file, so neither an equals sign nor a line break nor
        // key-like text may change the name or any other value.
        record.setValue(kProfileName, CleanName(typed));
        ASSERT_TRUE(SaveProfileFile(record, tmp.file("p.psf")));
        ProfileRecord read;
        ASSERT_TRUE(ReadProfileFile(read, tmp.file("p.psf"))) << toUtf8(typed);
        EXPECT_EQ(read, record) << toUtf8(typed);
    }
}

}  // namespace
}  // namespace vexmo

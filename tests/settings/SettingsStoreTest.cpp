/*
 * Tests the settings table. It starts empty, its reset must write bytes equal to the golden
 * default file for the test's data directory, and it refuses to save a table that would not read
 * back without fault. The tests also cover how control characters in a value are written and the
 * strict line format the reader accepts. The last test checks how the typed getters parse entry
 * text and how the setters format it.
 */
#include "settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <functional>

#include "SettingsFixture.h"

namespace vexmo {
namespace {

using namespace vexmo::test;

TEST(SettingsStore, StartsEmptyAndResetsToTheFactoryTable) {
    SettingsStore store;
    // A default-constructed store holds only empty NamedValue entries; the factory table appears
    // only after ResetToDefaults.
    for (int i = 0; i < SettingsStore::kEntries; ++i)
        EXPECT_EQ(store.entry(i), NamedValue{});
    TempDir tmp;
    store.ResetToDefaults(tmp.dir());
    ASSERT_TRUE(store.SaveSettings(tmp.file("config.ini")));
    // The golden file holds @DATA@ where the factory table puts the data directory, so the
    // expected bytes depend on the test's temporary directory.
    EXPECT_EQ(readBytes(tmp.file("config.ini")),
              markedUtf16(replaceAll(golden("default_config.ini.txt"), "@DATA@", tmp.dir())));
    EXPECT_EQ(store.Sensor(), 0x3325);
    // PreST holds the 16-bit bitwise complement of Sensor.
    EXPECT_EQ(static_cast<uint16_t>(~store.PreST()), store.Sensor());
    EXPECT_EQ(store.ProfileSlotPath(4), tmp.dir() + "config/default4.psf");
}

TEST(SettingsStore, SaveToAMissingFolderWritesNothing) {
    TempDir tmp;
    SettingsStore store;
    store.ResetToDefaults(tmp.dir());
    // Saving does not create missing folders: it returns false and leaves nothing on disk.
    EXPECT_FALSE(store.SaveSettings(tmp.file("missing/config.ini")));
    EXPECT_FALSE(std::filesystem::exists(tmp.file("missing")));
}

// A table with an entry the reader would reject is never written: the file on disk stays
// readable. Only the full sixteen entries with line feeds read without fault.
TEST(SettingsStore, WritesOnlyWhatItReadsBackWithoutFault) {
    TempDir tmp;
    const std::string path = tmp.file("config.ini");
    SettingsStore store;
    // The reader rejects empty values, so a store that was never reset cannot save, and no file is
    // created.
    EXPECT_FALSE(store.SaveSettings(path));  // sixteen empty entries
    EXPECT_FALSE(std::filesystem::exists(path));

    store.ResetToDefaults(tmp.dir());
    ASSERT_TRUE(store.SaveSettings(path));
    // Read reports one of three states: Read, Damaged or Missing.
    EXPECT_EQ(SettingsStore().Read(path), FileState::Read);
    const std::string good = readBytes(path);

    SettingsStore partial;
    writeBytes(tmp.file("short.ini"), markedUtf16("[Setting]\nSensor=0x3360\n"));
    EXPECT_EQ(partial.Read(tmp.file("short.ini")), FileState::Damaged);
    // A store read from a damaged file cannot save, so it never overwrites the good file, and its
    // bytes stay the same.
    EXPECT_FALSE(partial.SaveSettings(path));
    EXPECT_EQ(readBytes(path), good);
    EXPECT_EQ(SettingsStore().Read(tmp.file("missing.ini")), FileState::Missing);
}

// A path may hold any character; in the file each one that would split or corrupt its line is
// a space, and the file reads back without fault (the load then replaces the path that no longer
// names the slot's file).
TEST(SettingsStore, NoValueSplitsItsLine) {
    TempDir tmp;
    const std::string path = tmp.file("config.ini");
    // Covers every C0 control character, DEL and the C1 range 0x80 to 0x9F, and skips only
    // printable ASCII.
    for (int c = 0; c <= 0x9F; ++c) {
        if (c >= 0x20 && c < 0x7F) continue;
        SettingsStore store;
        store.ResetToDefaults(tmp.dir());
        Text value = u"/data/a";
        value += static_cast<char16_t>(c);
        value += u"b/default0.psf";
        // Slot 1's URL is taken before the change, to show that the altered character in slot 0
        // leaves the next entry untouched.
        const Text other = store.ProfileSlotUrl(1);
        store.SetProfileSlotPath(0, toUtf8(value));
        ASSERT_TRUE(store.SaveSettings(path)) << c;
        SettingsStore read;
        ASSERT_EQ(read.Read(path), FileState::Read) << c;
        // Whatever the character was, it reads back as a single space between "a" and "b".
        EXPECT_EQ(read.ProfileSlotUrl(0), u"/data/a b/default0.psf") << c;
        EXPECT_EQ(read.ProfileSlotUrl(1), other) << c;
    }
}

TEST(SettingsStore, ReadingCases) {
    struct Case {
        const char* name;
        std::string text;  // UTF-8; written as UTF-16LE with the mark
        bool readWithoutFault;
        // Left null when a case checks only whether ReadFile succeeds.
        std::function<void(const SettingsStore&)> check = nullptr;
    };
    const std::string header = "[Setting]\n";
    std::string sixteen;
    // Sixteen entries with made-up keys, to show that the reader cares about the count, not the
    // names.
    for (int i = 0; i < 16; ++i)
        sixteen += "K" + std::to_string(i) + "=v" + std::to_string(i) + "\n";
    const Case cases[] = {
        {"header only", header, true,
         [](const SettingsStore& s) {
             for (int i = 0; i < SettingsStore::kEntries; ++i)
                 EXPECT_EQ(s.entry(i), NamedValue{});
         }},
        {"header in other letter case", "[setting]\nSensor=0x3325\n", false},
        {"header with carriage returns", "[Setting]\r\nSensor=0x3325\r\n", false},
        {"empty file", "", false},
        {"sixteen entries", header + sixteen, true,
         [](const SettingsStore& s) {
             EXPECT_EQ(s.entry(15), (NamedValue{u"K15", u"v15"}));
         }},
        {"a seventeenth entry", header + sixteen + "Extra=1\n", false},
        {"value empty",
         header + "Sensor=0x3325\nPreST=0xCCDA\nMac_ID=1\nDataChange=1\nCurrentProfile=\n", false},
        {"key empty", header + "=0x3325\n", false},
        {"no equals sign", header + "Sensor\n", false},
        {"blank line", header + "Sensor=0x3325\n\nPreST=0xCCDA\n", false},
        {"letter as current profile", header + "a=1\nb=2\nc=3\nd=4\nCurrentProfile=x\n", true,
         [](const SettingsStore& s) { EXPECT_EQ(s.CurrentProfile(), 0); }},
        {"keys taken by position", header + "PreST=0xCCDA\nSensor=0x3325\n", true,
         [](const SettingsStore& s) {
             EXPECT_EQ(s.entry(0), (NamedValue{u"PreST", u"0xCCDA"}));
             EXPECT_EQ(s.Sensor(), 0xCCDA);
             EXPECT_EQ(s.PreST(), 0x3325);
         }},
        {"value with equals signs", header + "Sensor=a=b=\n", true,
         [](const SettingsStore& s) { EXPECT_EQ(s.entry(0).value, u"a=b="); }},
        {"file ends early", header + "Sensor=0x3360\n", true,
         [](const SettingsStore& s) {
             EXPECT_EQ(s.Sensor(), 0x3360);
             // Entries past the early end of the file stay empty, so ProfileSlotPath(0) returns an
             // empty path.
             EXPECT_EQ(s.entry(1), NamedValue{});
             EXPECT_EQ(s.ProfileSlotPath(0), "");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        writeBytes(tmp.file("config.ini"), markedUtf16(c.text));
        SettingsStore store;
        EXPECT_EQ(store.ReadFile(tmp.file("config.ini")), c.readWithoutFault);
        if (c.check) c.check(store);
    }
    SettingsStore store;
    EXPECT_FALSE(store.ReadFile("/nonexistent/config.ini"));
}

// Reads a store whose entry 0 and 4 hold the given values.
SettingsStore storeWith(const std::string& sensor, const std::string& current) {
    TempDir tmp;
    // Filler entries "M" and "D" stand at positions 2 and 3, so that CurrentProfile falls on entry
    // 4.
    writeBytes(tmp.file("c.ini"), markedUtf16("[Setting]\nSensor=" + sensor + "\nPreST=" + sensor +
                                              "\nM=1\nD=1\nCurrentProfile=" + current + "\n"));
    SettingsStore store;
    EXPECT_TRUE(store.ReadFile(tmp.file("c.ini")));
    return store;
}

TEST(SettingsStore, GettersParseAndSettersFormat) {
    // CurrentProfile accepts 0 to 4. Any value out of that range, including -1 and 4294967296,
    // gives 0. A leading space, a plus sign or trailing letters still give the leading number, so
    // " 2" and "2x" both give 2.
    const std::pair<const char*, int> slots[] = {{"0", 0},  {"3", 3},          {"4", 4},  {"5", 0},
                                                 {"-1", 0}, {"x", 0},          {" 2", 2}, {"2x", 2},
                                                 {"9", 0},  {"4294967296", 0}, {"+1", 1}};
    for (const auto& [text, slot] : slots) {
        EXPECT_EQ(storeWith("0", text).CurrentProfile(), slot) << text;
    }
    // Sensor parses hex with or without a 0x or 0X prefix. Text it cannot parse, including a space
    // after the prefix, gives 0. A value wider than 16 bits keeps only its low 16 bits, so 0x13325
    // gives 0x3325.
    const std::pair<const char*, uint16_t> sensors[] = {{"0x3360", 0x3360}, {"3360", 0x3360},
                                                        {"0X33a5", 0x33A5}, {"zz", 0},
                                                        {"0x  33", 0},      {"0x13325", 0x3325}};
    for (const auto& [text, id] : sensors)
        EXPECT_EQ(storeWith(text, "0").Sensor(), id) << text;

    SettingsStore store;
    store.SetPreST(static_cast<uint16_t>(~0x3104));
    // ~0x3104 is stored as 0xCEFB: four upper-case hex digits after the prefix.
    EXPECT_EQ(store.entry(SettingsStore::kPreST).value, u"0xCEFB");
    store.SetSensor(0x33);
    // A small value is padded with spaces to four digits after the prefix.
    EXPECT_EQ(store.entry(SettingsStore::kSensor).value, u"0x  33");
    store.SetCurrentProfile(3);
    EXPECT_EQ(store.entry(SettingsStore::kCurrentProfile).value, u"3");
    store.SetProfileShowCount(4);
    store.SetProfileShowList(4, 1);
    store.SetProfileShowList(5, 1);  // no such position: ignored
    EXPECT_EQ(store.ProfileShowCount(), 4);
    EXPECT_EQ(store.ProfileShowList(4), 1);
    // Reading position 5 gives 0, and a negative slot gives an empty URL.
    EXPECT_EQ(store.ProfileShowList(5), 0);
    EXPECT_EQ(store.ProfileSlotUrl(-1), u"");
}

}  // namespace
}  // namespace vexmo

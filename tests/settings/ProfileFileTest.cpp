/*
 * Tests the profile file format. Saving a default record must give the golden 93-line text, byte
 * for byte, as UTF-16 with a byte-order mark, and reading must restore every stored field.
 * goldenLines and joined let ReadingCases edit single lines of the golden file, rejoin them and
 * write them through markedUtf16 before each read. unusualRecord moves every stored field away
 * from its default, so a round trip exposes any field the writer or reader drops. The
 * LoadProfileFile tests check what an import does to a slot and to that slot's own file, for both
 * a damaged file and a good one.
 */
#include "settings/ProfileFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <vector>

#include "SettingsFixture.h"

namespace vexmo {
namespace {

using namespace vexmo::test;

// Line numbers (from 0) in the file.
constexpr int kLineProfileName = 1;
// The ReadingCases edits depend on these indexes matching the golden layout. kLineAllAction5 is
// 92, the last of the 93 lines, so the six action lines run from 62 to 92, six lines apart ((92 -
// 62) / 5 = 6).
constexpr int kLineDpiFlag = 21;
constexpr int kLineXy1 = 22;
constexpr int kLineSpeed = 46;
constexpr int kLineKey0Value = 58;
constexpr int kLineMacroKeyIndex0 = 59;
constexpr int kLineActionNum0 = 61;
constexpr int kLineAllAction0 = 62;
constexpr int kLineAllAction5 = 92;

// std::getline drops each '\n' and yields no empty element after a final newline, so a golden text
// ending in a newline splits into exactly 93 lines.
std::vector<std::string> goldenLines() {
    std::vector<std::string> lines;
    std::istringstream in(golden("default_profile0.psf.txt"));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A newline follows every line, including the last, so joined(goldenLines()) restores the golden
// text. Pushing an empty string therefore adds a trailing blank line.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines)
        text += l + "\n";
    return text;
}

// The slot goes to ResetProfile, so factory records for different slots can differ. The tests
// compare a slot only with defaultRecord of that same slot.
ProfileRecord defaultRecord(int slot = 0) {
    ProfileRecord r;
    ResetProfile(r, slot, testLanguage(), 0x3325);
    return r;
}

// FF FE is the UTF-16 little-endian byte-order mark. Beyond it, the whole file must equal the
// golden text as markedUtf16 encodes it.
TEST(ProfileFile, DefaultRecordIsWrittenAsTheNinetyThreeGoldenLines) {
    TempDir tmp;
    ASSERT_TRUE(SaveProfileFile(defaultRecord(), tmp.file("p.psf")));
    EXPECT_EQ(goldenLines().size(), 93u);
    const std::string bytes = readBytes(tmp.file("p.psf"));
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(bytes, markedUtf16(golden("default_profile0.psf.txt")));
}

TEST(ProfileFile, DefaultRecordReadsBackEqual) {
    TempDir tmp;
    const ProfileRecord original = defaultRecord(3);
    ASSERT_TRUE(SaveProfileFile(original, tmp.file("p.psf")));
    ProfileRecord read;
    ASSERT_TRUE(ReadProfileFile(read, tmp.file("p.psf")));
    EXPECT_EQ(read, original);
}

// A record with every stored field away from its default.
ProfileRecord unusualRecord() {
    ProfileRecord r = defaultRecord();
    for (int i = 0; i < kNamedValueCount; ++i)
        r.namedValues[i] = {u"Key" + formatDec(i), u"v=" + formatDec(i * 7) + u"\u00E9"};
    // An empty value must survive the round trip as empty.
    r.namedValues[kGameFile1].value = u"";
    for (int b = 0; b < 6; ++b) {
        ButtonAssignment& button = r.buttons[b];
        button.name = u"Fn \u4E2D " + formatDec(b);
        button.code = {0x90, static_cast<uint8_t>(0x21 + b), 0xFF};
        // These indexes are above 2^31, so a signed 32-bit parse of the field could not hold them.
        button.macroKeyIndex = 4000000000u + b;
        // Button 2 gets an empty macro name, so an empty name is checked next to non-empty ones.
        button.macro.name = b == 2 ? Text() : u"Macro=" + formatDec(b);
        button.macro.actionNum = b * 40;
        for (size_t i = 0; i < 200; ++i)
            button.macro.actions[i] =
                MacroAction::fromRaw(static_cast<uint32_t>(i * 0x01030507u + b));
    }
    r.pollingRateName = u"500Hz";
    r.pollingRateValue = {2, 0xAB, 0xCD};
    r.lighting1OffOn = 0xFE;
    r.lighting1Name = u"Wave \u6CE2";
    r.lighting1ModeValue = {9, 1, 2};
    for (int m = 0; m < 10; ++m) {
        r.lighting1Speed[m] = static_cast<uint8_t>(m * 3);
        r.lighting1Brightness[m] = static_cast<uint8_t>(255 - m);
        r.lighting1Direction[m] = static_cast<uint8_t>(m & 1);
        for (int s = 0; s < 10; ++s) {
            r.lighting1ColorSelected[m][s] = static_cast<uint8_t>((m + s) % 3);
            r.lighting1FixedColor[m][s] =
                makeColour(static_cast<uint8_t>(m * 25), static_cast<uint8_t>(s * 25), 0xA5);
        }
    }
    r.lighting2OffOn = 1;
    r.lighting2Name = u"";
    r.lighting2ModeValue = {4, 5, 6};
    r.lighting2Speed = 7;
    r.lighting2Brightness = 8;
    r.lighting2FixedColor = 0x00C0FFEE;
    r.dpiOffOnFlag = 0xA5;
    // The values span 0 to 0xFFFF, so every hexadecimal digit position of the field is exercised.
    r.xySetting = {0, 1, 0xFF, 0x100, 0x1234, 0xABCD, 0xFFFF, 519};
    r.currentDpiLevel = 7;
    r.dpiLevelIndication = {1, 2, 3, 0x00FFFFFF, 0x00123456, 0x00ABCDEF, 0, 0x00010203};
    r.angleSnap = 1;
    r.liftDetection = 0x10;
    return r;
}

TEST(ProfileFile, EveryStoredFieldRoundTrips) {
    TempDir tmp;
    const ProfileRecord original = unusualRecord();
    ASSERT_TRUE(SaveProfileFile(original, tmp.file("p.psf")));

    ProfileRecord read;
    // Seeding these fields before the read is what shows that reading leaves them as they were
    // instead of resetting them.
    for (ButtonAssignment& b : read.buttons) {
        b.macro.macroKeyIndex = 55;
        b.macro.loopType = 4;
        b.macro.loopNum = 9;
    }
    ASSERT_TRUE(ReadProfileFile(read, tmp.file("p.psf")));

    // The macro's library key and loop settings are not in the file and stay as they were; the
    // step count is derived from the actions read.
    ProfileRecord expected = original;
    for (ButtonAssignment& b : expected.buttons) {
        b.macro.macroKeyIndex = 55;
        b.macro.loopType = 4;
        b.macro.loopNum = 9;
        // The reader derives the step count, so the expectation recomputes it from the actions.
        b.macro.commandActionNum = b.macro.CountDeviceSteps();
    }
    EXPECT_EQ(read, expected);
}

// Whatever a record holds (a file written by another program, a name from before names were
// cleaned), no character of a key or value can split or corrupt its line: each such character
// is written as a space and the file reads back whole.
TEST(ProfileFile, NoNameOrValueSplitsItsLine) {
    TempDir tmp;
    const std::string path = tmp.file("p.psf");
    Text breaking;
    // Collects every C0 control, DEL and every C1 control (0x00–0x1F and 0x7F–0x9F). The line and
    // paragraph separators are added next.
    for (char16_t c = 0; c <= 0x9F; ++c) {
        if (c < 0x20 || c >= 0x7F) breaking += c;
    }
    breaking += u"\u2028\u2029";
    for (const char16_t c : breaking) {
        const Text dirty = Text(u"a") + c + u"b";
        ProfileRecord r = defaultRecord();
        r.setValue(kProfileName, dirty);
        r.setValue(kGameFile0, dirty);
        r.namedValues[kGameFile1].key = u"Game" + Text(1, c) + u"File1";
        r.buttons[0].name = dirty;
        r.buttons[5].macro.name = dirty;
        r.pollingRateName = dirty;
        r.lighting1Name = dirty;
        r.lighting2Name = dirty;
        ASSERT_TRUE(SaveProfileFile(r, path));
        const std::string bytes = readBytes(path);
        // 93 newline bytes mean each character tried was written as something other than a line
        // break. The key, names and values each stay on their own line.
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 93) << static_cast<int>(c);
        ProfileRecord read;
        ASSERT_TRUE(ReadProfileFile(read, path)) << static_cast<int>(c);
        // The middle character reads back as a space.
        EXPECT_EQ(read.value(kProfileName), u"a b");
        EXPECT_EQ(read.value(kGameFile0), u"a b");
        EXPECT_EQ(read.namedValues[kGameFile1].key, u"Game File1");
        EXPECT_EQ(read.buttons[0].name, u"a b");
        EXPECT_EQ(read.buttons[5].macro.name, u"a b");
        EXPECT_EQ(read.pollingRateName, u"a b");
        EXPECT_EQ(read.lighting1Name, u"a b");
        EXPECT_EQ(read.lighting2Name, u"a b");
        // A field left untouched still reads as written, which shows that no later line moved.
        EXPECT_EQ(read.value(kPowerDownTime), r.value(kPowerDownTime));
    }
}

TEST(ProfileFile, StepCountIsDerivedFromTheActionsRead) {
    TempDir tmp;
    ProfileRecord r = defaultRecord();
    MacroRecord& m = r.buttons[1].macro;
    m.actionNum = 3;
    m.actions[0] = MacroAction::key(0x41, false);
    m.actions[1] = MacroAction::delay(5000);
    m.actions[2] = MacroAction::key(0x41, true);
    m.actions[3] = MacroAction::key(0x42, false);  // past actionNum: not a step
    m.commandActionNum = 0;
    ASSERT_TRUE(SaveProfileFile(r, tmp.file("p.psf")));
    ProfileRecord read;
    ASSERT_TRUE(ReadProfileFile(read, tmp.file("p.psf")));
    // Key down, delay and key up count as two steps, so the delay is not a step of its own.
    // actions[3] lies past actionNum but is still written and read back.
    EXPECT_EQ(read.buttons[1].macro.commandActionNum, 2);
    EXPECT_EQ(read.buttons[1].macro.actions[3], MacroAction::key(0x42, false));
}

// ok is what ReadProfileFile must return. check, when given, inspects the record whatever the
// result.
TEST(ProfileFile, ReadingCases) {
    struct Case {
        const char* name;
        std::function<void(std::vector<std::string>&)> edit;
        bool ok;
        std::function<void(const ProfileRecord&)> check = nullptr;
    };
    const ProfileRecord reference = defaultRecord();
    auto unchanged = [reference](const ProfileRecord& r) { EXPECT_EQ(r, reference); };
    // Together the cases show that the reader matches lines by position and is strict about the
    // header's case, blank lines, carriage returns and value lines without a key or '='. It
    // tolerates lines after the last and values it cannot use, which read as 0 or leave the field
    // as it was.
    const Case cases[] = {
        {"untouched", [](auto&) {}, true, unchanged},
        {"empty DPI flag value", [](auto& l) { l[kLineDpiFlag] = "DPIOffOnFlagValue="; }, true,
         [](const ProfileRecord& r) { EXPECT_EQ(r.dpiOffOnFlag, 0); }},
        {"1599 action digits", [](auto& l) { l[kLineAllAction5].pop_back(); }, false},
        {"1601 action digits", [](auto& l) { l[kLineAllAction0] += "0"; }, false},
        {"commas in place of bars",
         [](auto& l) { l[kLineSpeed] = replaceAll(l[kLineSpeed], "|", ","); }, true, unchanged},
        {"misspelt keys",
         [](auto& l) {
             // Lines whose key is misspelt are still accepted, but their values are not taken: the
             // record equals the reference.
             l[kLineDpiFlag] = "DPIOnOffFlag=3F";
             l[kLineXy1] = "xy=000A";
         },
         true, unchanged},
        {"name with equals signs", [](auto& l) { l[kLineProfileName] = "ProfileName=a=b="; }, true,
         [](const ProfileRecord& r) { EXPECT_EQ(r.value(kProfileName), u"a=b="); }},
        {"lines after the last",
         [](auto& l) {
             // Anything past the 93rd line is ignored.
             l.push_back("Extra=1");
             l.push_back("");
         },
         true, unchanged},
        {"last line missing", [](auto& l) { l.pop_back(); }, false},
        {"header in other case", [](auto& l) { l[0] = "[SETTING]"; }, false},
        {"blank line inserted", [](auto& l) { l.insert(l.begin() + 30, ""); }, false},
        {"carriage returns",
         [](auto& l) {
             // A '\r' before each '\n' makes the read fail, so lines must end in a bare '\n'.
             for (auto& s : l)
                 s += "\r";
         },
         false},
        {"named value without key", [](auto& l) { l[kLineProfileName] = "=x"; }, false},
        {"value line without key", [](auto& l) { l[kLineDpiFlag] = "=3F"; }, false},
        {"value line without equals sign", [](auto& l) { l[kLineXy1] = "\tXYSetting1Value"; },
         false},
        {"macro lines may lack a key",
         [](auto& l) {
             // 1600 digits is the only length the 1599 and 1601 cases leave accepted. Macro lines
             // are the only value lines here that may lack a key.
             l[kLineMacroKeyIndex0] = "=17";
             l[kLineActionNum0] = "=0";
             l[kLineAllAction0] = "=" + std::string(1600, '0');
         },
         true, [](const ProfileRecord& r) { EXPECT_EQ(r.buttons[0].macroKeyIndex, 17u); }},
        {"macro key index without value",
         [](auto& l) { l[kLineMacroKeyIndex0] = "\tMacroKeyIndex="; }, false},
        {"action count without value", [](auto& l) { l[kLineActionNum0] = "\t\tMacroActionNum="; },
         false},
        {"200 actions", [](auto& l) { l[kLineActionNum0] = "\t\tMacroActionNum=200"; }, true,
         [](const ProfileRecord& r) { EXPECT_EQ(r.buttons[0].macro.actionNum, 200u); }},
        {"more actions than a macro holds",
         [](auto& l) { l[kLineActionNum0] = "\t\tMacroActionNum=201"; }, false},
        {"negative action count", [](auto& l) { l[kLineActionNum0] = "\t\tMacroActionNum=-1"; },
         false},
        {"short and lower-case values",
         [](auto& l) {
             // Short and lower-case hexadecimal is accepted. "9f" gives the button code's first
             // byte 0x9F, and the other two bytes become 0.
             l[kLineXy1] = "\tXYSetting1Value=a";
             l[kLineKey0Value] = "\tKey0Value=9f";
         },
         true,
         [](const ProfileRecord& r) {
             EXPECT_EQ(r.xySetting[0], 0xA);
             EXPECT_EQ(r.buttons[0].code, (ButtonCode{0x9F, 0, 0}));
         }},
        {"digits that are not hexadecimal",
         [](auto& l) { l[kLineDpiFlag] = "DPIOffOnFlagValue=G1"; }, true,
         [](const ProfileRecord& r) { EXPECT_EQ(r.dpiOffOnFlag, 0); }},
    };
    // Each case writes a fresh file. r starts as a new record, so check sees exactly what the read
    // left, even when the read failed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        auto lines = goldenLines();
        c.edit(lines);
        writeBytes(tmp.file("p.psf"), markedUtf16(joined(lines)));
        ProfileRecord r;
        EXPECT_EQ(ReadProfileFile(r, tmp.file("p.psf")), c.ok);
        if (c.check) c.check(r);
    }
    ProfileRecord r;
    // A file that cannot be opened fails.
    EXPECT_FALSE(ReadProfileFile(r, "/nonexistent/p.psf"));
}

// The sensor matches the one defaultRecord uses, so a slot reset here compares equal to
// defaultRecord of that slot.
class LoadProfileFileTest : public ConfigFixture {
protected:
    void SetUp() override {
        model.settings.ResetToDefaults(model.dataDirectory);
        model.sensorId = 0x3325;
    }
};

// On a damaged import, the slot is reset to its factory record and the import file is left as it
// was. The slot's own file, here three junk bytes, is rewritten as a readable default.
TEST_F(LoadProfileFileTest, ImportingADamagedFileResetsTheSlotAndRewritesItsOwnFile) {
    const std::string import = tmp.file("import.psf");
    writeBytes(import, markedUtf16("[Setting]\nProfileName=broken\n"));
    writeBytes(profileFile(2), "old");
    model.profiles[2] = unusualRecord();

    EXPECT_FALSE(LoadProfileFile(model, 2, import));
    EXPECT_EQ(model.profiles[2], defaultRecord(2));
    EXPECT_EQ(readBytes(import), markedUtf16("[Setting]\nProfileName=broken\n"));
    ProfileRecord own;
    ASSERT_TRUE(ReadProfileFile(own, profileFile(2)));
    EXPECT_EQ(own, defaultRecord(2));
}

// On a good import, the record changes but the slot's own file is not written; saving is left to
// the caller.
TEST_F(LoadProfileFileTest, ImportingAGoodFileLeavesTheSlotsFileAlone) {
    const std::string import = tmp.file("import.psf");
    ASSERT_TRUE(SaveProfileFile(unusualRecord(), import));
    writeBytes(profileFile(1), "old");
    EXPECT_TRUE(LoadProfileFile(model, 1, import));
    EXPECT_EQ(model.profiles[1].xySetting[4], 0x1234);
    EXPECT_EQ(readBytes(profileFile(1)), "old");
    EXPECT_FALSE(LoadProfileFile(model, 5, import));  // no such slot
}

TEST(ProfileFile, SavingIntoAMissingFolderFails) {
    TempDir tmp;
    // An empty path fails too.
    EXPECT_FALSE(SaveProfileFile(defaultRecord(), tmp.file("none/p.psf")));
    EXPECT_FALSE(SaveProfileFile(defaultRecord(), ""));
}

}  // namespace
}  // namespace vexmo

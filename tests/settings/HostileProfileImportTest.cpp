// Hostile profile files through the import that the profile menu and vexmoctl share: each is
// refused with the slot and every file as they were, or taken whole with clean names.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "base/UserText.h"
#include "common/HostileFiles.h"
#include "settings/ConfigModel.h"
#include "settings/ProfileActions.h"
#include "settings/ProfileFile.h"
#include "settings/TestFiles.h"

namespace vexmo::test {
namespace {

// Slot 1 is the target, while slot 0 only supplies the exported profile, so a refused import can
// be checked against a slot with its own changed values.
constexpr int kSlot = 1;

enum class Expect { Refused, Imported };

struct Case {
    HostileFile file;
    Expect expect;
};

// The check goes by code unit, so lone surrogates do not count; only units below 0x20 and 0x7F do.
bool HasControlCharacter(TextView text) {
    for (char16_t c : text)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

// The bytes of every file in the config folder.
std::map<std::string, std::string> FolderBytes(const std::string& folder) {
    // Keyed by file name, so comparing two maps catches added, removed and changed files alike.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files[entry.path().filename().string()] = readBytes(entry.path().string());
    return files;
}

class HostileProfileImport : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.dir() + "config");
        model.dataDirectory = dir.dir();
        model.LoadSettings();
        // A power-down time of 9 and the name "Kept" set this slot apart from defaults, so any
        // change by a refused import shows in the record comparison.
        model.profiles[kSlot].setPowerDownTime(9);
        model.profiles[kSlot].buttons[2].name = u"Kept";
        // Saving first puts the slot files in the config folder, which gives each import a real
        // folder to leave unchanged.
        model.SaveAllProfiles();
        // A profile as an export writes it, with a macro on a button.
        ProfileRecord exported = model.profiles[0];
        // The macro on button 3 puts the Macro… lines into the exported text, which several cases
        // below replace.
        exported.buttons[3].macro.name = u"Combo";
        exported.buttons[3].macro.actionNum = 2;
        exported.buttons[3].macro.actions[0] = MacroAction::key(0x41, false);
        exported.buttons[3].macro.actions[1] = MacroAction::key(0x41, true);
        ASSERT_TRUE(SaveProfileFile(exported, dir.file("exported.psf")));
        text = TextOfMarkedFile(readBytes(dir.file("exported.psf")));
    }

    std::vector<Case> Cases() const {
        std::vector<Case> cases;
        for (HostileFile& file : CommonHostileFiles(text)) {
            // Of the shared hostile files, only the one missing its last line feed still holds a
            // whole profile, so it is the only one expected to import.
            const bool whole = file.name == "last line feed missing";
            cases.push_back({std::move(file), whole ? Expect::Imported : Expect::Refused});
        }
        // The whole profile comes first, so the import is expected to take it despite a million
        // extra lines after it.
        std::string million = text;
        for (int i = 0; i < 1000000; ++i)
            million += "x=1\n";
        const auto line = [&](const std::string& key, const std::string& replacement) {
            // This replaces the line holding key with replacement and writes the result marked as
            // UTF-16.
            return markedUtf16(ReplaceLine(text, key, replacement));
        };
        // A value given as code units, so that it may hold NULs and lone surrogates.
        const auto units = [&](const std::string& key, const Text& value) {
            Text t = fromUtf8(text);
            // The keys are ASCII, so the UTF-8 size of key equals its length in UTF-16 units; the
            // value runs from there to the next line feed.
            const size_t at = t.find(fromUtf8(key)) + key.size();
            return MarkedUnits(t.replace(at, t.find(u'\n', at) - at, value));
        };
        // Together these expect refusal for a bad action count, an AllAction one digit short of
        // 1600, a value line without a key, and a lower-case header. Bad names, a 32-bit overflow
        // in the key index and 1600 non-digit characters are expected to import.
        const std::vector<Case> own = {
            {{"a million lines after a whole profile", markedUtf16(million)}, Expect::Imported},
            {{"NUL and controls in a button name",
              units("Key1Name=", Text(u"A") + u'\0' + u"B\u0001C\u007F")},
             Expect::Imported},
            {{"lone surrogates in a macro name", units("MacroKey3Name=", u"X\xD800Y\xDFFF")},
             Expect::Imported},
            {{"names with slashes and dots", line("Key4Name=", "Key4Name=../../../etc/passwd")},
             Expect::Imported},
            {{"a name of 20000 characters",
              line("Key5Name=", "Key5Name=" + std::string(20000, 'N'))},
             Expect::Imported},
            {{"action count 201", line("MacroActionNum=", "MacroActionNum=201")}, Expect::Refused},
            {{"action count -1", line("MacroActionNum=", "MacroActionNum=-1")}, Expect::Refused},
            {{"action count of 40 digits",
              line("MacroActionNum=", "MacroActionNum=" + std::string(40, '9'))},
             Expect::Refused},
            {{"key index past 32 bits", line("MacroKeyIndex=", "MacroKeyIndex=99999999999999")},
             Expect::Imported},
            {{"actions one digit short", line("AllAction=", "AllAction=" + std::string(1599, '0'))},
             Expect::Refused},
            {{"actions of junk digits", line("AllAction=", "AllAction=" + std::string(1600, 'Z'))},
             Expect::Imported},
            {{"a value line without its key", line("DPIOffOnFlagValue=", "=3F")}, Expect::Refused},
            {{"the header in lower case", line("[Setting]", "[setting]")}, Expect::Refused},
        };
        cases.insert(cases.end(), own.begin(), own.end());
        return cases;
    }

    TempDir dir;
    ConfigModel model;
    std::string text;
};

TEST_F(HostileProfileImport, RefusedChangesNothingAndTakenIsWholeAndClean) {
    int n = 0;
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.file.name);
        // Each case gets its own file name, so no case reads a file that an earlier case wrote.
        const std::string path = dir.file("hostile" + std::to_string(n++) + ".psf");
        MakeHostileFile(c.file, path);
        const ProfileRecord before = model.profiles[kSlot];
        const auto files = FolderBytes(dir.dir() + "config");

        const bool imported = static_cast<bool>(ImportProfileFile(model, kSlot, path));

        EXPECT_EQ(imported, c.expect == Expect::Imported);
        // The import itself never writes; the caller saves what it took.
        EXPECT_EQ(FolderBytes(dir.dir() + "config"), files);
        ProfileRecord& slot = model.profiles[kSlot];
        if (!imported) {
            // A refused import must leave the whole slot record equal to its state before the
            // import.
            EXPECT_TRUE(slot == before);
            continue;
        }
        for (const ButtonAssignment& button : slot.buttons) {
            EXPECT_FALSE(HasControlCharacter(button.name));
            EXPECT_FALSE(HasControlCharacter(button.macro.name));
            // An imported profile must come out with every name free of control units and every
            // count within its limit, whatever the file held.
            EXPECT_LE(button.name.size(), kMaxNameLength);
            EXPECT_LE(button.macro.actionNum, MacroRecord::kMaxActions);
            EXPECT_LE(button.macro.commandActionNum, MacroRecord::kMaxDeviceSteps);
        }
        EXPECT_FALSE(HasControlCharacter(slot.value(kProfileName)));
        // What was taken is saved and read back as it is.
        ASSERT_TRUE(SaveProfileFile(slot, dir.file("saved.psf")));
        ProfileRecord again;
        ASSERT_TRUE(ReadProfileFile(again, dir.file("saved.psf")));
        EXPECT_TRUE(again == slot);
        // Restoring the slot makes each case start from the same record rather than from the last
        // import.
        model.profiles[kSlot] = before;
    }
}

TEST_F(HostileProfileImport, NamesFromTheFileStayTextNotPaths) {
    const std::string path = dir.file("named.psf");
    writeBytes(path, markedUtf16(ReplaceLine(text, "Key4Name=", "Key4Name=../../x/..")));
    ASSERT_TRUE(ImportProfileFile(model, kSlot, path));
    // The path-like name is kept exactly as text, with no part of it resolved or stripped.
    EXPECT_EQ(model.profiles[kSlot].buttons[4].name, u"../../x/..");
    // Only the slot's own file is written when the profile is saved.
    const auto before = FolderBytes(dir.dir() + "config");
    ASSERT_TRUE(model.SaveAllProfiles());
    const auto after = FolderBytes(dir.dir() + "config");
    // The save must neither add a file to the config folder nor create a folder named by the
    // button text.
    EXPECT_EQ(after.size(), before.size());
    EXPECT_FALSE(std::filesystem::exists(dir.dir() + "x"));
}

}  // namespace
}  // namespace vexmo::test

// Hostile macro files through the import the macro manager runs (one macro and all macros):
// each is refused with the library as it was, or taken in part with clean names and macros the
// editors could have made, and the library can still be written and read back whole.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/UserText.h"
#include "common/HostileFiles.h"
#include "macros/MacroExchange.h"
#include "macros/MacroLibraryFile.h"
#include "settings/TestFiles.h"

namespace vexmo::test {
namespace {

// Pairs a hostile file with the result expected when all of it is imported with nothing selected.
// The one-macro import of the same file is checked only against the invariants, not against a
// fixed result.
struct Case {
    HostileFile file;
    ImportResult all;  // what importing all of it with nothing selected gives
};

// Flags only C0 controls (below 0x20) and DEL (0x7F). Code units from 0x80 up, such as C1 controls
// or lone surrogates, pass this check, so the test relies on CleanName and ExpectSound for those.
bool HasControlCharacter(TextView text) {
    for (char16_t c : text)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

// The library moves `selection` onto the new item, and that location is returned. The macro is
// given a key press of 0x41, a 20 ms delay and the matching release.
MacroLocation AddMacro(MacroLibrary& library, MacroLocation selection, const char16_t* name) {
    EXPECT_EQ(library.AddMacro(name, selection), 0);
    MacroRecord& record = *library.ItemAt(selection)->macro;
    record.InsertAction(0, MacroAction::key(0x41, false));
    record.InsertAction(1, MacroAction::delay(20));
    record.InsertAction(2, MacroAction::key(0x41, true));
    // Keeps the record consistent before it is exported: ExpectSound later demands that
    // commandActionNum equal CountDeviceSteps on every imported macro.
    record.commandActionNum = record.CountDeviceSteps();
    return selection;
}

// The returned location is the new folder, so passing it as the selection for later adds places
// them inside that folder.
MacroLocation AddFolder(MacroLibrary& library, MacroLocation selection, const char16_t* name) {
    EXPECT_EQ(library.AddFolder(name, selection), 0);
    return selection;
}

class HostileMacroImport : public ::testing::Test {
protected:
    // The target library holds one macro, "Existing", and is written to library.mlf. Every import
    // pass reads a fresh copy from that file, so the result of one case never carries into the
    // next.
    void SetUp() override {
        AddMacro(library, MacroLocation::none(), u"Existing");
        libraryPath = dir.file("library.mlf");
        ASSERT_EQ(WriteMacroLibraryFile(libraryPath, library, MacroLocation::none()),
                  MacroLibraryWrite::Written);
        // An export of all: two root macros, a folder with a macro and a folder with a macro.
        MacroLibrary exported;
        // This export tree gives the hostile variants items at root, level 1 and level 2, so
        // location, nesting and name edits each have real blocks to damage.
        const MacroLocation alpha = AddMacro(exported, MacroLocation::none(), u"Alpha");
        const MacroLocation folder = AddFolder(exported, MacroLocation::none(), u"Folder");
        AddMacro(exported, folder, u"Beta");
        const MacroLocation sub = AddFolder(exported, folder, u"Sub");
        AddMacro(exported, sub, u"Gamma");
        AddMacro(exported, MacroLocation::none(), u"Delta");
        // The export names Alpha as its selected item, not nothing.
        ASSERT_EQ(WriteMacroLibraryFile(dir.file("export.mbf"), exported, alpha),
                  MacroLibraryWrite::Written);
        // The decoded text of the export is the base that every hostile variant below edits.
        text = TextOfMarkedFile(readBytes(dir.file("export.mbf")));
    }

    // Every shared hostile file is expected to be refused as not a macro file, except "last line
    // feed missing", which still imports whole.
    std::vector<Case> Cases() const {
        std::vector<Case> cases;
        for (HostileFile& file : CommonHostileFiles(text)) {
            const bool whole = file.name == "last line feed missing";
            cases.push_back(
                {std::move(file), whole ? ImportResult::Imported : ImportResult::NotAMacroFile});
        }
        // Replaces the whole first line that starts with `key`, then re-encodes the text as a
        // marked UTF-16 file.
        const auto line = [&](const std::string& key, const std::string& replacement) {
            return markedUtf16(ReplaceLine(text, key, replacement));
        };
        // The first name line's value given as code units (NULs, lone surrogates).
        const auto name = [&](const Text& value) {
            Text t = fromUtf8(text);
            const Text key = u"++++++++MacroItemName=";
            const size_t at = t.find(key) + key.size();
            return MarkedUnits(t.replace(at, t.find(u'\n', at) - at, value));
        };
        // A valid export followed by a million "x=1" lines is expected to be refused outright
        // rather than read in part.
        std::string million = text;
        for (int i = 0; i < 1000000; ++i)
            million += "x=1\n";
        // Sixty root macros: one more than the library's root row has room for.
        MacroLibrary full;
        for (int i = 0; i < 60; ++i)
            AddMacro(full, MacroLocation::none(), (u"M" + formatDec(i)).c_str());
        const std::string fullText = [&] {
            const std::string path = dir.file("full.mbf");
            EXPECT_EQ(WriteMacroLibraryFile(path, full, MacroLocation::none()),
                      MacroLibraryWrite::Written);
            return TextOfMarkedFile(readBytes(path));
        }();
        // The library's counter past 32 bits, the first macro's key index negative.
        std::string keys = ReplaceLine(text, "MacroKeyIndex=", "MacroKeyIndex=99999999999999999");
        keys.replace(keys.find("\nMacroKeyIndex=1\n"), 17, "\nMacroKeyIndex=-5\n");
        // Renames Delta to Alpha, so two root macros in one file share a name.
        const std::string dup =
            ReplaceLine(text, "++++++++MacroItemName=Delta", "++++++++MacroItemName=Alpha");
        // Structural damage is expected to refuse the whole file: too many actions, level 3, an
        // index of 60 or past 32 bits, a cut-off location. Odd names, out-of-range numbers, deep
        // or orphaned items and duplicates are expected to import, repaired or dropped. Only
        // "Existing" clashes with the target.
        const std::vector<Case> own = {
            {{"a million lines after the blocks", markedUtf16(million)},
             ImportResult::NotAMacroFile},
            {{"NUL and controls in a name", name(Text(u"Al") + u'\0' + u"p\u0001h\u007Fa")},
             ImportResult::Imported},
            {{"lone surrogates in a name", name(u"A\xD800l\xDFFFpha")}, ImportResult::Imported},
            {{"a name that cleans to nothing", name(u"\t\u0001 \u0002")}, ImportResult::Imported},
            {{"names with slashes and dots", name(u"../../etc/passwd")}, ImportResult::Imported},
            {{"a name of 20000 characters", name(Text(20000, u'N'))}, ImportResult::Imported},
            {{"a loop type the mouse has not", line("MacroKeyLoopType=", "MacroKeyLoopType=255")},
             ImportResult::Imported},
            {{"a repeat count of 0", line("MacroKeyLoopNum=", "MacroKeyLoopNum=0")},
             ImportResult::Imported},
            {{"more device steps than actions",
              line("MacroCommandActionNum=", "MacroCommandActionNum=255")},
             ImportResult::Imported},
            {{"negative and huge key indexes", markedUtf16(keys)}, ImportResult::Imported},
            {{"action count 201", line("MacroActionNum=", "MacroActionNum=201")},
             ImportResult::NotAMacroFile},
            {{"level 3", line("MacroItemLocation:",
                              "MacroItemLocation:stage=3;stage0Index=0;"
                              "stage1Index=0;stage2Index=0;")},
             ImportResult::NotAMacroFile},
            {{"index 60", line("MacroItemLocation:",
                               "MacroItemLocation:stage=0;stage0Index=60;"
                               "stage1Index=0;stage2Index=0;")},
             ImportResult::NotAMacroFile},
            {{"index past 32 bits", line("MacroItemLocation:",
                                         "MacroItemLocation:stage=0;stage0Index=4294967296;"
                                         "stage1Index=0;stage2Index=0;")},
             ImportResult::NotAMacroFile},
            {{"a location without its values",
              line("MacroItemLocation:", "MacroItemLocation:stage=0;stage0Index=")},
             ImportResult::NotAMacroFile},
            {{"a folder three levels deep",
              markedUtf16(text + "\t\t++++++++MacroItemName=Deep\n"
                                 "\t\tMacroItemLocation:stage=2;stage0Index=1;stage1Index=1;"
                                 "stage2Index=1;\n\t\tMacroItemIsFolder=1\n"
                                 "\t\tMacroItemFolderIsOpen=1\n")},
             ImportResult::Imported},
            {{"an item whose parents are missing",
              markedUtf16(text + "\t\t++++++++MacroItemName=Orphan\n"
                                 "\t\tMacroItemLocation:stage=2;stage0Index=40;stage1Index=7;"
                                 "stage2Index=3;\n\t\tMacroItemIsFolder=1\n"
                                 "\t\tMacroItemFolderIsOpen=0\n")},
             ImportResult::Imported},
            {{"the same location twice",
              line("MacroItemLocation:stage=0;stage0Index=2",
                   "MacroItemLocation:stage=0;stage0Index=0;stage1Index=0;stage2Index=0;")},
             ImportResult::Imported},
            {{"the same name twice", markedUtf16(dup)}, ImportResult::Imported},
            {{"a name the library has", name(u"Existing")}, ImportResult::NameClash},
            {{"more than a row holds", markedUtf16(fullText)}, ImportResult::Imported},
        };
        // The own cases follow the common ones. Their order only affects the hostile<n> file
        // names.
        cases.insert(cases.end(), own.begin(), own.end());
        return cases;
    }

    // What the library would write, as a fingerprint of its whole content.
    size_t Fingerprint(const MacroLibrary& l) const {
        // Hashes the exact bytes the library writes. Two libraries with equal fingerprints write
        // identical files, which is how a refused import is shown to have changed nothing.
        return std::hash<std::string>()([&] {
            const std::string path = dir.file("fingerprint.mlf");
            EXPECT_EQ(WriteMacroLibraryFile(path, l, MacroLocation::none()),
                      MacroLibraryWrite::Written);
            return readBytes(path);
        }());
    }

    // A library the editors could have made: clean names, numbers in range, a file that reads
    // back whole.
    void ExpectSound(const MacroLibrary& l) const {
        // Checks every used slot. Each name must be non-empty, free of controls and unchanged by
        // CleanName. Each macro's action count must be within kMaxActions, its step count must
        // match its actions, and its loop type must be 1, 2 or 4.
        l.ForEachUsedSlot([&](const MacroLocation&, const MacroItem& item) {
            SCOPED_TRACE(toUtf8(item.name));
            EXPECT_FALSE(item.name.empty());
            EXPECT_FALSE(HasControlCharacter(item.name));
            EXPECT_EQ(item.name, CleanName(item.name));
            if (const MacroRecord* m = item.macro.get()) {
                EXPECT_LE(m->actionNum, MacroRecord::kMaxActions);
                EXPECT_EQ(m->commandActionNum, m->CountDeviceSteps());
                EXPECT_TRUE(m->loopType == 1 || m->loopType == 2 || m->loopType == 4)
                    << int(m->loopType);
                // A repeat count matters only for loop type 2. The "repeat count of 0" case must
                // come out as at least 1 here.
                if (m->loopType == 2) {
                    EXPECT_GE(m->loopNum, 1);
                }
            }
        });
        // Writing the repaired library and reading it back with the same slot count shows that
        // nothing the import kept is lost or refused by the reader.
        const std::string path = dir.file("after.mlf");
        ASSERT_EQ(WriteMacroLibraryFile(path, l, MacroLocation::none()),
                  MacroLibraryWrite::Written);
        MacroLibrary back;
        EXPECT_TRUE(ReadMacroLibraryFile(path, back).success);
        EXPECT_EQ(back.UsedSlotCount(), l.UsedSlotCount());
    }

    TempDir dir;
    MacroLibrary library;
    std::string libraryPath;
    std::string text;
};

TEST_F(HostileMacroImport, RefusedChangesNothingAndTakenIsSound) {
    // `before` is the fixture library's fingerprint. Each pass reads `into` from that library's
    // file, so an untouched `into` must fingerprint the same.
    const size_t before = Fingerprint(library);
    const std::string libraryBytes = readBytes(libraryPath);
    int n = 0;
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.file.name);
        // A counter gives each case its own file path.
        const std::string path = dir.file("hostile" + std::to_string(n++) + ".mbf");
        MakeHostileFile(c.file, path);
        // Each file is imported twice: as all, then as one. Only the all-import result is compared
        // with `c.all`, but both passes must obey the same invariants.
        for (const bool all : {true, false}) {
            SCOPED_TRACE(all ? "import all" : "import one");
            MacroLibrary into;
            MacroLocation selection = MacroLocation::none();
            ASSERT_TRUE(ReadMacroLibraryFile(libraryPath, into).success);
            const ImportOutcome outcome = ImportMacroFile(into, selection, path, all);
            if (all) {
                EXPECT_EQ(outcome.result, c.all);
            }
            // A refusal of any kind must add nothing and leave the content byte-identical. An
            // import must add at least one item, and the slot count must be that number plus the
            // one "Existing" macro.
            if (outcome.result != ImportResult::Imported) {
                EXPECT_EQ(outcome.added, 0);
                EXPECT_EQ(Fingerprint(into), before);
            } else {
                EXPECT_GT(outcome.added, 0);
                EXPECT_EQ(into.UsedSlotCount(), 1 + outcome.added);
                ExpectSound(into);
            }
            // The import reads the file and leaves the library's own file alone.
            EXPECT_EQ(readBytes(libraryPath), libraryBytes);
        }
    }
}

}  // namespace
}  // namespace vexmo::test

/*
 * Round-trips macro libraries through an exchange file and checks where ImportOneMacro and
 * ImportAllMacros place what they take. Each test builds a source library and writes it with
 * WriteMacroLibraryFile, naming a selected item. It reads the file into a second library with
 * ReadMacroLibraryFile, then imports from that library into a target, passing a selection that the
 * import updates. Names lists each used slot as its stage and name, in the order ForEachUsedSlot
 * visits them, so expected trees compare as plain lists.
 */
#include "macros/MacroExchange.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "base/UserText.h"
#include "macros/MacroLibraryFile.h"

namespace vexmo {
namespace {

namespace fs = std::filesystem;

// A library to export from, a library to import into, and the file between them.
class MacroExchange : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep directories of concurrent runs and of different tests
        // apart.
        dir_ = fs::temp_directory_path() /
               ("vexmo-exchange-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Adds a macro of `keys` key presses at the selection's insertion level.
    static MacroLocation AddMacro(MacroLibrary& library, MacroLocation selection, const char* name,
                                  int keys = 1) {
        // The library moves `selection` to the new macro. The macro gets `keys` key-down actions
        // with codes 0x41, 0x42 and so on, and loop type 4. Its step count is not set here.
        EXPECT_EQ(library.AddMacro(ascii(name), selection), 0) << name;
        MacroRecord* record = library.ItemAt(selection)->macro.get();
        for (int i = 0; i < keys; ++i)
            record->InsertAction(i, MacroAction::key(static_cast<uint8_t>(0x41 + i), false));
        record->loopType = 4;
        return selection;
    }
    static MacroLocation AddFolder(MacroLibrary& library, MacroLocation selection,
                                   const char* name) {
        EXPECT_EQ(library.AddFolder(ascii(name), selection), 0) << name;
        return selection;
    }

    // Writes `from` with `selected` in line 3 and reads it into `into`; returns line 3's location.
    MacroLocation RoundTrip(const MacroLibrary& from, const MacroLocation& selected,
                            MacroLibrary& into) {
        // Every round trip reuses the same file path in the test's directory.
        const std::string path = (dir_ / "exchange.mbf").string();
        EXPECT_EQ(WriteMacroLibraryFile(path, from, selected), MacroLibraryWrite::Written);
        const MacroLibraryReadResult read = ReadMacroLibraryFile(path, into);
        EXPECT_TRUE(read.success);
        // The returned location is the item written as selected. Its stage is -1 when nothing was
        // selected.
        return read.selected;
    }

    static std::vector<Text> Names(const MacroLibrary& library) {
        std::vector<Text> names;
        library.ForEachUsedSlot([&](const MacroLocation& at, const MacroItem& item) {
            names.push_back(formatDec(at.stage) + u":" + item.name);
        });
        return names;
    }

    fs::path dir_;
};

// While the original is still named Combo, the import clashes: it reports the name, keeps the
// selection and leaves the library as it was. After the rename, the copy takes the next root slot,
// root(1), and the selection moves there. The copy gets a new key index but keeps the four actions
// and loop type 4.
TEST_F(MacroExchange, OneMacroClashesUntilRenamedThenArrivesAsACopyWithANewIndex) {
    MacroLibrary library;
    const MacroLocation macro = AddMacro(library, MacroLocation::none(), "Combo", 4);
    EXPECT_EQ(ExportOneFileName(library, macro), Text(u"Combo.mkf"));

    MacroLibrary file;
    const MacroLocation named = RoundTrip(library, macro, file);
    MacroLocation selection = macro;
    const ImportOutcome clash = ImportOneMacro(library, selection, file, named);
    EXPECT_EQ(clash.result, ImportResult::NameClash);
    EXPECT_EQ(clash.clashName, u"Combo");
    EXPECT_EQ(selection, macro);
    EXPECT_EQ(Names(library), std::vector<Text>{u"0:Combo"});

    library.ItemAt(macro)->name = u"Renamed";
    EXPECT_EQ(ImportOneMacro(library, selection, file, named).result, ImportResult::Imported);
    EXPECT_EQ(selection, MacroLocation::root(1));
    const MacroRecord& copy = *library.ItemAt(selection)->macro;
    const MacroRecord& original = *library.ItemAt(macro)->macro;
    EXPECT_EQ(library.ItemAt(selection)->name, u"Combo");
    EXPECT_NE(copy.macroKeyIndex, original.macroKeyIndex);
    EXPECT_EQ(copy.actionNum, 4u);
    EXPECT_EQ(copy.loopType, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(copy.actions[i].code, original.actions[i].code) << i;
}

// Neither a folder nor an empty selection yields an export file name. A file that names nothing is
// refused with NoMacroNamed, and both the selection and the library stay unchanged.
TEST_F(MacroExchange, OneMacroFromAFileThatNamesNoItemChangesNothing) {
    MacroLibrary library;
    const MacroLocation folder = AddFolder(library, MacroLocation::none(), "Games");
    EXPECT_EQ(ExportOneFileName(library, folder), std::nullopt);  // a folder exports nothing
    EXPECT_EQ(ExportOneFileName(library, MacroLocation::none()), std::nullopt);

    MacroLibrary file;
    const MacroLocation named = RoundTrip(library, MacroLocation::none(), file);
    EXPECT_EQ(named.stage, -1);
    MacroLocation selection = folder;
    EXPECT_EQ(ImportOneMacro(library, selection, file, named).result, ImportResult::NoMacroNamed);
    EXPECT_EQ(selection, folder);
    EXPECT_EQ(Names(library), std::vector<Text>{u"0:Games"});
}

// With a root folder selected, the macro becomes the folder's first child, level1(0, 0), and the
// folder is marked open.
TEST_F(MacroExchange, OneMacroIntoASelectedFolderOpensIt) {
    MacroLibrary source;
    const MacroLocation macro = AddMacro(source, MacroLocation::none(), "Jump");
    MacroLibrary file;
    const MacroLocation named = RoundTrip(source, macro, file);

    MacroLibrary library;
    const MacroLocation folder = AddFolder(library, MacroLocation::none(), "Games");
    MacroLocation selection = folder;
    EXPECT_EQ(ImportOneMacro(library, selection, file, named).result, ImportResult::Imported);
    EXPECT_EQ(selection, MacroLocation::level1(0, 0));
    EXPECT_EQ(library.ItemAt(folder)->folderIsOpen, 1);
}

// A tree of every kind: root macros, a root folder with a macro and a level-1 folder holding a
// macro.
void BuildTree(MacroLibrary& library) {
    // The results are root(0) A, root(1) F, level1(1, 0) FA, level1(1, 1) FS, level2(1, 1, 0) FSA
    // (with a 70 ms delay) and root(2) B. Each add moves its own local copy of the location.
    const MacroLocation none = MacroLocation::none();
    MacroLocation a = none;
    library.AddMacro(u"A", a);
    MacroLocation folder = none;
    library.AddFolder(u"F", folder);
    MacroLocation inF = folder;
    library.AddMacro(u"FA", inF);
    MacroLocation sub = folder;
    library.AddFolder(u"FS", sub);
    MacroLocation inSub = sub;
    library.AddMacro(u"FSA", inSub);
    library.ItemAt(inSub)->macro->InsertAction(0, MacroAction::delay(70));
    MacroLocation b = none;
    library.AddMacro(u"B", b);
}

TEST_F(MacroExchange, AllIsRecreatedInAnEmptyLibraryFromANothingSelectedExport) {
    MacroLibrary source;
    BuildTree(source);
    // With nothing selected, the export is named AllMacroKey.mbf. With the folder F selected, it
    // takes the folder's name.
    EXPECT_EQ(ExportAllFileName(source, MacroLocation::none()), u"AllMacroKey.mbf");
    EXPECT_EQ(ExportAllFileName(source, MacroLocation::root(1)), u"F.mbf");
    MacroLibrary file;
    const MacroLocation named = RoundTrip(source, MacroLocation::none(), file);
    EXPECT_EQ(named.stage, -1);

    MacroLibrary library;
    MacroLocation selection = MacroLocation::none();
    // In an empty library, the whole tree is recreated slot for slot. FSA's delay survives, and
    // the selection ends on B, the last item created.
    EXPECT_EQ(ImportAllMacros(library, selection, file, named).result, ImportResult::Imported);
    EXPECT_EQ(Names(library), Names(source));
    EXPECT_EQ(library.ItemAt(MacroLocation::level2(1, 1, 0))->macro->actions[0].delayMs(), 70u);
    EXPECT_EQ(selection, MacroLocation::root(2));  // the last item created: B

    // The same file again: every name clashes, so nothing is added; the first is named.
    selection = MacroLocation::none();
    // Every top-level name clashes, so nothing is added. The first clash in the file's order, A,
    // is the one reported.
    const ImportOutcome again = ImportAllMacros(library, selection, file, named);
    EXPECT_EQ(again.result, ImportResult::NameClash);
    EXPECT_EQ(again.clashName, u"A");
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(Names(library), Names(source));
    // Only B left to clash: it is the one named.
    library.ItemAt(MacroLocation::root(0))->name = u"A2";
    library.ItemAt(MacroLocation::root(1))->name = u"F2";
    EXPECT_EQ(ImportAllMacros(library, selection, file, named).clashName, u"B");
}

TEST_F(MacroExchange, AllIntoALevelOneFolderTakesOnlyTheFilesMacros) {
    MacroLibrary source;
    BuildTree(source);
    MacroLibrary file;
    const MacroLocation named = RoundTrip(source, MacroLocation::none(), file);

    MacroLibrary library;
    const MacroLocation root = AddFolder(library, MacroLocation::none(), "Mine");
    const MacroLocation level1 = AddFolder(library, root, "Inner");
    MacroLocation selection = level1;
    // Only the file's root macros, A and B, are taken into the level-1 folder, at level 2. Folder
    // F and its contents are not. The selection ends on B at level2(0, 0, 1).
    EXPECT_EQ(ImportAllMacros(library, selection, file, named).result, ImportResult::Imported);
    EXPECT_EQ(Names(library), (std::vector<Text>{u"0:Mine", u"1:Inner", u"2:A", u"2:B"}));
    EXPECT_EQ(selection, MacroLocation::level2(0, 0, 1));
}

TEST_F(MacroExchange, AllFromANamedRootMacroTakesTheRunFromItsSlot) {
    MacroLibrary source;
    for (const char* name : {"M0", "M1", "M2", "M3", "M4", "M5"})
        AddMacro(source, MacroLocation::none(), name);
    MacroLibrary file;
    // The file names root(3), so the import takes M3, M4 and M5: the run from that slot to the end
    // of the row.
    const MacroLocation named = RoundTrip(source, MacroLocation::root(3), file);

    MacroLibrary library;
    MacroLocation selection = MacroLocation::none();
    EXPECT_EQ(ImportAllMacros(library, selection, file, named).result, ImportResult::Imported);
    EXPECT_EQ(Names(library), (std::vector<Text>{u"0:M3", u"0:M4", u"0:M5"}));
}

TEST_F(MacroExchange, AllFromANamedFolderWithNoFolderSelectedTakesThatFolderOnly) {
    MacroLibrary source;
    BuildTree(source);
    MacroLibrary file;
    const MacroLocation named = RoundTrip(source, MacroLocation::root(1), file);  // folder F

    MacroLibrary library;
    MacroLocation selection = MacroLocation::none();
    // With folder F named and no folder selected, only F and its subtree arrive, at the same
    // levels.
    EXPECT_EQ(ImportAllMacros(library, selection, file, named).result, ImportResult::Imported);
    EXPECT_EQ(Names(library), (std::vector<Text>{u"0:F", u"1:FA", u"1:FS", u"2:FSA"}));

    // Into a root folder: the file folder becomes a level-1 folder with its macros only.
    MacroLibrary other;
    const MacroLocation mine = AddFolder(other, MacroLocation::none(), "Mine");
    selection = mine;
    // Exporting with nothing selected reuses the same file, and `file` is read again. Inside the
    // root folder Mine, A, F and B become level-1 items and FA moves to level 2. FS and its FSA
    // are not taken.
    const MacroLocation all = RoundTrip(source, MacroLocation::none(), file);
    EXPECT_EQ(ImportAllMacros(other, selection, file, all).result, ImportResult::Imported);
    EXPECT_EQ(Names(other), (std::vector<Text>{u"0:Mine", u"1:A", u"1:F", u"1:B", u"2:FA"}));
}

TEST_F(MacroExchange, NamesFromTheFileAreCleaned) {
    MacroLibrary file;
    // The file library is built directly, with no file, so names no editor could produce reach the
    // import.
    auto record = std::make_unique<MacroRecord>();
    record->name = u"  Burst\rfire\t";
    file.SetMacroItem(MacroLocation::root(0), u"  Burst\rfire\t", std::move(record));
    file.SetFolderItem(MacroLocation::root(1), u"\u2028Games\u0085", 0);
    file.SetMacroItem(MacroLocation::level1(1, 0), Text(400, u'x'),
                      std::make_unique<MacroRecord>());
    file.SetMacroItem(MacroLocation::root(2), u"\x01\x02", std::make_unique<MacroRecord>());

    MacroLibrary library;
    MacroLocation selection = MacroLocation::none();
    const ImportOutcome all = ImportAllMacros(library, selection, file, MacroLocation::none());
    EXPECT_EQ(all.result, ImportResult::Imported);
    // Cleaning turns the inner CR into a space, trims the edges, and removes U+2028 and U+0085
    // from "Games". The 400-character name is cut to kMaxNameLength. The name made only of
    // controls is dropped and counted as left out.
    EXPECT_EQ(Names(library),
              (std::vector<Text>{u"0:Burst fire", u"0:Games", u"1:" + Text(kMaxNameLength, u'x')}));
    EXPECT_EQ(library.ItemAt(MacroLocation::root(0))->macro->name, u"Burst fire");
    EXPECT_EQ(all.added, 3);
    EXPECT_EQ(all.leftOut, 1);  // a name of nothing but control characters

    // One macro: the clash is found on the cleaned name.
    selection = MacroLocation::none();
    // The clash is found on the cleaned name "Burst fire". root(2), whose name cleans to nothing,
    // counts as naming no macro.
    EXPECT_EQ(ImportOneMacro(library, selection, file, MacroLocation::root(0)).result,
              ImportResult::NameClash);
    EXPECT_EQ(ImportOneMacro(library, selection, file, MacroLocation::root(2)).result,
              ImportResult::NoMacroNamed);
}

TEST_F(MacroExchange, AFullRowTakesNothingMoreAndSaysSo) {
    MacroLibrary library;
    // kSlots - 2 root macros leave room for exactly two of the five incoming ones. The import
    // still reports Imported and counts the other three as left out.
    for (int i = 0; i < MacroLibrary::kSlots - 2; ++i)
        AddMacro(library, MacroLocation::none(), ("M" + std::to_string(i)).c_str());
    MacroLibrary source;
    for (const char* name : {"P1", "P2", "P3", "P4", "P5"})
        AddMacro(source, MacroLocation::none(), name);
    MacroLibrary file;
    const MacroLocation all = RoundTrip(source, MacroLocation::none(), file);

    MacroLocation selection = MacroLocation::none();
    const ImportOutcome outcome = ImportAllMacros(library, selection, file, all);
    EXPECT_EQ(outcome.result, ImportResult::Imported);
    EXPECT_EQ(outcome.added, 2);
    EXPECT_EQ(outcome.leftOut, 3);
    EXPECT_EQ(library.UsedSlotCount(), MacroLibrary::kSlots);

    selection = MacroLocation::none();
    // P1 has been imported, so renaming it in the source to P6 avoids a name clash. That leaves a
    // full row as the only reason for the refusal.
    source.ItemAt(MacroLocation::root(0))->name = u"P6";
    const MacroLocation one = RoundTrip(source, MacroLocation::root(0), file);
    EXPECT_EQ(ImportOneMacro(library, selection, file, one).result, ImportResult::NoRoom);
    EXPECT_EQ(library.UsedSlotCount(), MacroLibrary::kSlots);
}

// Importing into a library close to its file's size limit adds what fits, counts the rest, and
// leaves a library whose file the reader takes whole.
TEST_F(MacroExchange, AnImportNeverGrowsTheLibraryBeyondItsFile) {
    MacroLibrary library;
    MacroLocation probe;
    library.AddMacro(u"Fill", probe);
    // `block` bounds the bytes one minimal "Fill" macro adds to the file. Filling to the size
    // limit divided by `block`, less 100, leaves room for roughly 100 more such items.
    const size_t block = MacroItemFileBytesAtMost(*library.ItemAt(probe));
    const size_t fill = kMacroLibraryMaxBytes / block - 100;  // room for about 100 more
    for (size_t n = 1; n < fill; ++n) {
        // Spreads the fillers over a 60-wide grid at level 2, starting under root 1 so the probe
        // at root(0) stays. For example, n = 3661 goes to level2(2, 1, 1).
        const MacroLocation at =
            MacroLocation::level2(static_cast<int>(n / 3600) + 1, static_cast<int>(n / 60 % 60),
                                  static_cast<int>(n % 60));
        library.SetMacroItem(at, u"Fill", std::make_unique<MacroRecord>());
    }
    MacroLibrary source;
    // Five folders of 50 macros make 255 items, which must all be counted as either added or left
    // out. About 100 fit, so both counts pass 50.
    for (int f = 0; f < 5; ++f) {
        const MacroLocation folder =
            AddFolder(source, MacroLocation::none(), ("F" + std::to_string(f)).c_str());
        for (int m = 0; m < 50; ++m)
            AddMacro(source, folder, ("M" + std::to_string(m)).c_str());
    }
    MacroLibrary file;
    const MacroLocation all = RoundTrip(source, MacroLocation::none(), file);

    MacroLocation selection = MacroLocation::none();
    const ImportOutcome outcome = ImportAllMacros(library, selection, file, all);
    EXPECT_EQ(outcome.result, ImportResult::Imported);
    EXPECT_GT(outcome.added, 50);
    EXPECT_GT(outcome.leftOut, 50);
    EXPECT_EQ(outcome.added + outcome.leftOut, 255);
    const std::string path = (dir_ / "library.mlf").string();
    EXPECT_EQ(WriteMacroLibraryFile(path, library, MacroLocation::none()),
              MacroLibraryWrite::Written);
    // The library must still fit the file size limit when its root(0) item is written as selected.
    EXPECT_LE(MacroLibraryFileBytes(library, MacroLocation::root(0)), kMacroLibraryMaxBytes);
}

}  // namespace
}  // namespace vexmo

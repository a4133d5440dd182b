// Export and import through the macro manager's library popup: the file dialogs asked, the file
// written, the placement of what an import adds, and the refusals with their messages.
#include <algorithm>
#include <fstream>

#include "MacroManagerFixture.h"
#include "macros/CMacroListPopup.h"
#include "platform/test/TestServices.h"

namespace vexmo::testing {
namespace {

// Only the first actionNum actions are taken, so slots past the used part never affect a
// comparison.
std::vector<MacroAction> Used(const MacroRecord& macro) {
    return {macro.actions.begin(), macro.actions.begin() + macro.actionNum};
}

class MacroFileCommands : public MacroManagerTest {
protected:
    // Texts 253 to 256 are set so that the file-dialog titles checked later have known values.
    void SetUp() override {
        MacroManagerTest::SetUp();
        for (const auto& [n, text] :
             std::initializer_list<std::pair<int, const char16_t*>>{{253, u"Export macro"},
                                                                    {254, u"Import macro"},
                                                                    {255, u"Export all macros"},
                                                                    {256, u"Import all macros"}})
            main.model_.language.set(n, text);
    }
    // Right-clicks the row (below the last row: nothing) and runs the popup's command; a file
    // dialog it opens answers with `path`.
    void Command(int row, int code, std::optional<std::string> path) {
        // The answer is queued before the popup runs, so the file dialog that the command opens
        // takes it. A nullopt answer acts as a cancelled dialog.
        services.answerFileDialog(std::move(path));
        // Rows start at y 54 and are 20 high, and the extra 10 aims at the middle of a row. Row 0
        // is y 64, row 5 is y 164, and a row past the last one hits empty tree.
        w->rightClick(100, 54 + 20 * row + 10);
        auto* popup = FindPopup<CMacroListPopup>();
        ASSERT_NE(popup, nullptr);
        const auto& codes = popup->commands();
        // The command is chosen by its index in commands(), so the test does not depend on the
        // order of the popup's menu. A failed ASSERT ends only this helper.
        const auto at = std::find(codes.begin(), codes.end(), code);
        ASSERT_NE(at, codes.end()) << code;
        Choose(*popup, static_cast<int>(at - codes.begin()));
    }
    MacroLocation AddWithKeys(const char16_t* name, std::initializer_list<uint8_t> keys,
                              MacroLocation into = {}) {
        // `into` names the parent on entry and the new macro afterwards, so Macro(into) is the
        // macro just added.
        library().AddMacro(name, into);
        MacroRecord& macro = Macro(into);
        for (uint8_t vk : keys) {
            macro.InsertAction(macro.actionNum, MacroAction::key(vk, false));
            macro.InsertAction(macro.actionNum, MacroAction::key(vk, true));
            // Each key adds a press and a release action, so commandActionNum grows by 2 to match.
            macro.commandActionNum += 2;
        }
        // A loop type of 2 and a loop count of 7 differ from a fresh macro, so an import that
        // dropped them would fail the checks on the copy.
        macro.loopType = 2;
        macro.loopNum = 7;
        return into;
    }
    // Folder F (macro A, folder G holding macro B) and the root macro C.
    void BuildTree() {
        // F ends at root(0) with A at level1(0, 0) and G at level1(0, 1), B lands at level2(0, 1,
        // 0), and C at root(1). This is the layout that the import test expects back.
        const MacroLocation f = Add(u"F", true);
        AddWithKeys(u"A", {kVkA}, f);
        MacroLocation g = f;
        library().AddFolder(u"G", g);
        AddWithKeys(u"B", {kVkB}, g);
        AddWithKeys(u"C", {kVkA, kVkB});
    }
    // A location counts as taken only if an item exists there and isUsed() is true.
    bool Taken(const MacroLocation& location) {
        const MacroItem* item = Item(location);
        return item != nullptr && item->isUsed();
    }
    std::string Path(const std::string& name) const { return dir.dir() + name; }
};

TEST_F(MacroFileCommands, ARootMacroExportedAndImportedAgainClashesThenCopiesAfterARename) {
    const MacroLocation m = AddWithKeys(u"Burst", {kVkA, kVkB});
    // firstIndex is kept so the test can check that the imported copy gets a different
    // macroKeyIndex.
    const uint32_t firstIndex = Macro(m).macroKeyIndex;
    Open();
    Command(0, CMacroListPopup::kExportOne, Path("burst.mkf"));
    ASSERT_EQ(services.fileDialogsAsked().size(), 1u);
    const auto& asked = services.fileDialogsAsked()[0];
    EXPECT_TRUE(asked.save);
    EXPECT_EQ(asked.request.title, u"Export macro");
    EXPECT_EQ(asked.request.filters,
              (std::vector<std::pair<Text, std::string>>{{u"mkf file", "*.mkf"}}));
    EXPECT_EQ(asked.request.defaultSuffix, "mkf");
    EXPECT_EQ(asked.request.fileName, "Burst.mkf");
    MacroLibrary exported;
    const MacroLibraryReadResult read = ReadMacroLibraryFile(Path("burst.mkf"), exported);
    ASSERT_TRUE(read.success);
    // The exported file records the exported macro's location as its selection.
    EXPECT_EQ(read.selected, m);

    // Same selection, same name: refused, nothing added, the clashing name told.
    main.model_.language.set(413, u"\u201c%1\u201d exists");
    Command(0, CMacroListPopup::kImportOne, Path("burst.mkf"));
    EXPECT_EQ(services.fileDialogsAsked().back().request.title, u"Import macro");
    EXPECT_FALSE(services.fileDialogsAsked().back().save);
    // A name clash is reported through messages, using text 413 filled with the name, and not as a
    // numbered attention.
    EXPECT_TRUE(main.attentions.empty());
    EXPECT_EQ(main.messages, std::vector<Text>{u"\u201cBurst\u201d exists"});
    EXPECT_EQ(library().VisibleRowCount(), 1);

    // Renaming the original removes the clash, so the second import adds a copy at root(1) and
    // selects it.
    Item(m)->name = u"Renamed";
    Command(0, CMacroListPopup::kImportOne, Path("burst.mkf"));
    EXPECT_TRUE(main.attentions.empty());
    EXPECT_EQ(main.messages.size(), 1u);
    ASSERT_TRUE(Taken(MacroLocation::root(1)));
    const MacroItem* copy = Item(MacroLocation::root(1));
    EXPECT_EQ(copy->name, u"Burst");
    ASSERT_NE(copy->macro, nullptr);
    EXPECT_NE(copy->macro->macroKeyIndex, firstIndex);
    EXPECT_EQ(Used(*copy->macro), Used(Macro(m)));
    EXPECT_EQ(copy->macro->loopType, 2);
    EXPECT_EQ(copy->macro->loopNum, 7);
    EXPECT_EQ(CurrentMacroLocation(), MacroLocation::root(1));
    // What was imported is in the library file at once.
    MacroLibrary saved;
    ASSERT_TRUE(ReadFile(saved).success);
    ASSERT_NE(saved.ItemAt(MacroLocation::root(1)), nullptr);
    EXPECT_TRUE(saved.ItemAt(MacroLocation::root(1))->isUsed());
}

TEST_F(MacroFileCommands, ExportAllWithNothingSelectedRecreatesTheTreeInAnEmptyLibrary) {
    BuildTree();
    Open();
    // Row 5 lies below the visible rows, so nothing is selected. The proposed name is then
    // AllMacroKey.mbf, and the file records no selection.
    Command(5, CMacroListPopup::kExportAll, Path("all.mbf"));
    const auto& asked = services.fileDialogsAsked().at(0);
    EXPECT_TRUE(asked.save);
    EXPECT_EQ(asked.request.title, u"Export all macros");
    EXPECT_EQ(asked.request.fileName, "AllMacroKey.mbf");
    EXPECT_EQ(asked.request.defaultSuffix, "mbf");
    EXPECT_EQ(asked.request.filters,
              (std::vector<std::pair<Text, std::string>>{{u"mbf file", "*.mbf"}}));
    MacroLibrary exported;
    ASSERT_TRUE(ReadMacroLibraryFile(Path("all.mbf"), exported).success);
    EXPECT_EQ(ReadMacroLibraryFile(Path("all.mbf"), exported).selected, MacroLocation::none());
    // The manager dialog is closed before the library is cleared and opened again.
    dialog.reset();

    MacroLibrary original;
    ReadMacroLibraryFile(Path("all.mbf"), original);
    library().Clear();
    Open();
    // In the empty library, row 0 also selects nothing, so the file's items go to the root.
    Command(0, CMacroListPopup::kImportAll, Path("all.mbf"));
    EXPECT_EQ(services.fileDialogsAsked().back().request.title, u"Import all macros");
    EXPECT_TRUE(main.attentions.empty());
    struct Expected {
        MacroLocation at;
        const char16_t* name;
        bool folder;
    };
    const Expected tree[] = {{MacroLocation::root(0), u"F", true},
                             {MacroLocation::level1(0, 0), u"A", false},
                             {MacroLocation::level1(0, 1), u"G", true},
                             {MacroLocation::level2(0, 1, 0), u"B", false},
                             {MacroLocation::root(1), u"C", false}};
    for (const Expected& e : tree) {
        const MacroItem* item = Item(e.at);
        ASSERT_NE(item, nullptr) << toUtf8(e.name);
        ASSERT_TRUE(item->isUsed()) << toUtf8(e.name);
        EXPECT_EQ(item->name, e.name);
        EXPECT_EQ(item->isFolder == 1, e.folder) << toUtf8(e.name);
        if (!e.folder) {
            EXPECT_EQ(Used(*item->macro), Used(*original.ItemAt(e.at)->macro));
        }
    }
    EXPECT_FALSE(Taken(MacroLocation::root(2)));

    // Again: refused as a whole, and the first name that clashes is told (a long one cut).
    main.model_.language.set(413, u"\u201c%1\u201d exists");
    // With F renamed, the first clash found is C. Once the name is restored, F clashes first,
    // which gives the two messages in that order, and neither refused import takes root(2).
    Item(MacroLocation::root(0))->name = u"Folder with a long name";
    // Below the last row: nothing selected, the file's items go to the root.
    Command(9, CMacroListPopup::kImportAll, Path("all.mbf"));  // F is new, C clashes
    Item(MacroLocation::root(0))->name = u"F";
    Command(9, CMacroListPopup::kImportAll, Path("all.mbf"));
    EXPECT_TRUE(main.attentions.empty());
    EXPECT_EQ(main.messages, (std::vector<Text>{u"\u201cC\u201d exists", u"\u201cF\u201d exists"}));
    EXPECT_FALSE(Taken(MacroLocation::root(2)));
}

// A name too long for a one-line message is cut, never inside a character.
TEST_F(MacroFileCommands, AClashWithALongNameQuotesItsBeginning) {
    main.model_.language.set(413, u"\u201c%1\u201d exists");
    // Its eighth unit is the first half of a surrogate pair.
    const Text longName = u"Rapid f" + Text(u"\U0001F600") + u" for the sniper";
    MacroLocation at;
    {
        MacroLibrary file;
        file.AddMacro(longName, at);
        ASSERT_EQ(WriteMacroLibraryFile(Path("one.mkf"), file, at), MacroLibraryWrite::Written);
    }
    // A library macro with the same long name makes the import clash.
    Add(longName.c_str(), false);
    Open();
    Command(0, CMacroListPopup::kImportAll, Path("one.mkf"));
    EXPECT_EQ(main.messages, std::vector<Text>{u"\u201cRapid f\u2026\u201d exists"});
}

TEST_F(MacroFileCommands, AnAllMacrosFileIntoALevelOneFolderTakesOnlyItsMacros) {
    {
        MacroLibrary file;
        MacroLocation at;
        file.AddFolder(u"X", at);
        MacroLocation in = at;
        file.AddMacro(u"InX", in);
        for (const char16_t* name : {u"P", u"Q"}) {
            MacroLocation root;
            file.AddMacro(name, root);
        }
        ASSERT_EQ(WriteMacroLibraryFile(Path("all.mbf"), file, MacroLocation::none()),
                  MacroLibraryWrite::Written);
    }
    const MacroLocation f = Add(u"F", true);
    MacroLocation g = f;
    library().AddFolder(u"G", g);
    Open();
    // Opening F makes G row 1, and the click selects it. Only the root macros P and Q then land in
    // G; X and InX are added nowhere, and root(1) stays free.
    Item(f)->folderIsOpen = 1;
    ClickRow(1);  // G
    ASSERT_EQ(CurrentMacroLocation(), g);
    Command(1, CMacroListPopup::kImportAll, Path("all.mbf"));
    EXPECT_TRUE(main.attentions.empty());
    EXPECT_EQ(Item(MacroLocation::level2(0, 0, 0))->name, u"P");
    EXPECT_EQ(Item(MacroLocation::level2(0, 0, 1))->name, u"Q");
    EXPECT_FALSE(Taken(MacroLocation::level2(0, 0, 2)));
    EXPECT_FALSE(Taken(MacroLocation::root(1)));
    EXPECT_EQ(Item(g)->folderIsOpen, 1);
}

TEST_F(MacroFileCommands, AProposedNameNeverPointsIntoAnotherFolder) {
    // The slashes of the folder name turn into underscores in the proposed file name. The
    // cancelled dialog writes nothing.
    Add(u"../Games/Shooter", true);
    Open();
    Command(0, CMacroListPopup::kExportAll, std::nullopt);
    EXPECT_EQ(services.fileDialogsAsked().at(0).request.fileName, ".._Games_Shooter.mbf");
}

TEST_F(MacroFileCommands, RefusedFilesAndFailedExportsAreReportedAndChangeNothing) {
    AddWithKeys(u"Burst", {kVkA});
    // none.mkf holds the library with no selection, so importing it as one macro is refused with
    // 450. The plain-text files fail as unreadable, just like the missing one.
    ASSERT_EQ(WriteMacroLibraryFile(Path("none.mkf"), library(), MacroLocation::none()),
              MacroLibraryWrite::Written);
    std::ofstream(Path("text.mkf")) << "just some text\n";
    std::ofstream(Path("text.mbf")) << "just some text\n";
    Open();
    struct Case {
        int code;
        std::string path;
        int message;
    };
    const Case cases[] = {
        {CMacroListPopup::kImportOne, Path("none.mkf"), 450},  // names no macro
        {CMacroListPopup::kImportOne, Path("text.mkf"), 452},
        {CMacroListPopup::kImportAll, Path("text.mbf"), 452},
        {CMacroListPopup::kImportAll, Path("missing.mbf"), 452},
        {CMacroListPopup::kExportOne, Path("no/such/folder/x.mkf"), 451},
        {CMacroListPopup::kExportAll, Path("no/such/folder/x.mbf"), 451},
    };
    for (const Case& c : cases) {
        main.attentions.clear();
        Command(0, c.code, c.path);
        EXPECT_EQ(main.attentions, std::vector<int>{c.message}) << c.path;
        // After every case the library still shows only Burst, so no refusal or failed export
        // changed it.
        EXPECT_EQ(library().VisibleRowCount(), 1) << c.path;
    }
    // A cancelled dialog does nothing at all.
    main.attentions.clear();
    Command(0, CMacroListPopup::kImportAll, std::nullopt);
    Command(0, CMacroListPopup::kExportOne, std::nullopt);
    EXPECT_TRUE(main.attentions.empty());
    EXPECT_EQ(library().VisibleRowCount(), 1);
}

// What an import has no room for is said, never dropped in silence.
TEST_F(MacroFileCommands, AnImportBeyondTheRowsRoomSaysWhatItLeftOut) {
    main.model_.language.set(444, u"%1 items could not be imported");
    {
        MacroLibrary file;
        for (const char16_t* name : {u"P1", u"P2", u"P3", u"P4", u"P5"}) {
            MacroLocation at;
            file.AddMacro(name, at);
        }
        ASSERT_EQ(WriteMacroLibraryFile(Path("all.mbf"), file, MacroLocation::none()),
                  MacroLibraryWrite::Written);
        ASSERT_EQ(WriteMacroLibraryFile(Path("one.mkf"), file, MacroLocation::root(4)),
                  MacroLibraryWrite::Written);
    }
    // The library is filled to two short of kSlots. P1 and P2 take the last two slots, with P2 at
    // root(59), and the other three are counted in the message.
    for (int i = 0; i < MacroLibrary::kSlots - 2; ++i)
        Add((u"M" + formatDec(i)).c_str(), false);
    Open();
    Command(0, CMacroListPopup::kImportAll, Path("all.mbf"));
    EXPECT_TRUE(main.attentions.empty());
    EXPECT_EQ(main.messages, std::vector<Text>{u"3 items could not be imported"});
    EXPECT_EQ(Item(MacroLocation::root(59))->name, u"P2");
    // The file holds what the library holds.
    MacroLibrary saved;
    ASSERT_TRUE(ReadFile(saved).success);
    EXPECT_EQ(saved.UsedSlotCount(), MacroLibrary::kSlots);

    // one.mkf's selection is root(4), P5. With no slot free it is refused with attention 443, and
    // the count stays at kSlots.
    Command(0, CMacroListPopup::kImportOne, Path("one.mkf"));
    EXPECT_EQ(main.attentions, std::vector<int>{443});
    EXPECT_EQ(library().UsedSlotCount(), MacroLibrary::kSlots);
}

}  // namespace
}  // namespace vexmo::testing

// The macro manager driven on the test backend: where new items go, recording from the keyboard
// with and without pauses up to the step limit, deleting items a button uses, inserting and
// editing actions, the repeat count, the library popup and the scrolling of the lists.
#include <vector>

#include "MacroManagerFixture.h"
#include "macros/CComboActionInsertPopup.h"
#include "macros/CMacroListPopup.h"
#include "ui/CCheckButton.h"
#include "ui/CEditShowList.h"
#include "ui/CImageShowList.h"

namespace vexmo::testing {
namespace {

using platform::test::TestWindow;

std::vector<MacroAction> Used(const MacroRecord& macro) {
    return {macro.actions.begin(), macro.actions.begin() + macro.actionNum};
}

TEST_F(MacroManagerTest, OpensWithFoldersClosedAndNothingSelected) {
    const MacroLocation folder = Add(u"F", true);
    Add(u"x", false, MacroLocation(folder));
    Add(u"R", false);
    Item(folder)->folderIsOpen = 1;
    CurrentMacroLocation() = MacroLocation::root(1);
    Open();
    EXPECT_EQ(Item(folder)->folderIsOpen, 0);
    EXPECT_EQ(CurrentMacroLocation(), MacroLocation::none());
    EXPECT_EQ(dialog->selectedMacro(), nullptr);
    EXPECT_EQ(ui::OpenDialogs().at(0), dialog.get());
    // Clicking left of the end of the folder icon opens the folder, right of it only selects.
    ClickRow(0, 30);
    EXPECT_EQ(Item(folder)->folderIsOpen, 1);
    ClickRow(1);
    EXPECT_EQ(CurrentMacroLocation(), MacroLocation::level1(0, 0));
    EXPECT_EQ(dialog->selectedMacro(), Item(MacroLocation::level1(0, 0))->macro.get());
    ClickRow(5);  // below the last row
    EXPECT_EQ(CurrentMacroLocation(), MacroLocation::none());
}

TEST_F(MacroManagerTest, NewMacroGoesToTheRootUnlessAFolderIsSelected) {
    struct Case {
        const char* name;
        MacroLocation selected;
        MacroLocation created;
        MacroLocation opened;  // the folder that opens, none when none does
    };
    // Root: F (folder: x, G (folder: y)), R.
    const Case cases[] = {
        {"nothing selected", MacroLocation::none(), MacroLocation::root(2), {}},
        {"a root macro", MacroLocation::root(1), MacroLocation::root(2), {}},
        {"a macro inside a folder", MacroLocation::level1(0, 0), MacroLocation::root(2), {}},
        {"a macro two levels down", MacroLocation::level2(0, 1, 0), MacroLocation::root(2), {}},
        {"a root folder", MacroLocation::root(0), MacroLocation::level1(0, 2),
         MacroLocation::root(0)},
        {"a level-1 folder", MacroLocation::level1(0, 1), MacroLocation::level2(0, 1, 1),
         MacroLocation::level1(0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        library().Clear();
        const MacroLocation f = Add(u"F", true);
        Add(u"x", false, MacroLocation(f));
        const MacroLocation g = Add(u"G", true, MacroLocation(f));
        Add(u"y", false, MacroLocation(g));
        Add(u"R", false);
        const uint32_t index = library().nextKeyIndex();
        Open();
        CurrentMacroLocation() = c.selected;
        AnswerWithText("CMacroKeyOrFolderNameDlg", u"New one");
        ClickNewMacro();
        ASSERT_NE(Item(c.created), nullptr);
        EXPECT_EQ(Item(c.created)->name, u"New one");
        ASSERT_NE(Item(c.created)->macro, nullptr);
        EXPECT_EQ(Item(c.created)->macro->macroKeyIndex, index);
        EXPECT_EQ(CurrentMacroLocation(), c.created);
        if (c.opened.stage >= 0) {
            EXPECT_EQ(Item(c.opened)->folderIsOpen, 1);
        }
        // The new item's row is selected and the manager shows its (empty) actions.
        EXPECT_EQ(dialog->tree().firstVisible(), 0);
        EXPECT_EQ(dialog->selectedMacro(), Item(c.created)->macro.get());
        EXPECT_TRUE(main.attentions.empty());
        dialog.reset();
    }
}

TEST_F(MacroManagerTest, NewItemsAreRefusedWithTheirMessages) {
    const MacroLocation f = Add(u"F", true);
    const MacroLocation g = Add(u"G", true, MacroLocation(f));
    Add(u"A", false);
    Open();
    // An empty name, then a name its row has already.
    AnswerWithText("CMacroKeyOrFolderNameDlg", u"");
    ClickNewMacro();
    AnswerWithText("CMacroKeyOrFolderNameDlg", u"A");
    ClickNewMacro();
    EXPECT_EQ(main.attentions, (std::vector<int>{242, 241}));
    // A folder inside a level-1 folder: nothing, and no message.
    ClickRow(0, 30);
    w->rightClick(100, 54 + 20 + 10);
    ASSERT_EQ(CurrentMacroLocation(), g);
    AnswerWithText("CMacroKeyOrFolderNameDlg", u"H");
    Choose(*FindPopup<CMacroListPopup>(), 1);
    EXPECT_EQ(main.attentions.size(), 2u);
    EXPECT_EQ(library().VisibleRowCount(), 3);  // F, G, A
    EXPECT_EQ(services.pendingModalActions(), 0u);
}

TEST_F(MacroManagerTest, RecordsTheKeysThatReachTheManager) {
    for (bool withDelays : {false, true}) {
        SCOPED_TRACE(withDelays ? "with delays" : "without delays");
        library().Clear();
        const MacroLocation m = Add(u"M", false);
        // Actions the recording replaces.
        for (int i = 0; i < 30; ++i)
            Macro(m).InsertAction(i, MacroAction::key(0x43, i % 2 == 1));
        Macro(m).commandActionNum = 30;
        Open();
        ClickRow(0);
        if (withDelays) ClickRecordDelays();
        ClickRecord();
        ASSERT_TRUE(dialog->recording());
        EXPECT_EQ(Macro(m).actionNum, 0u);
        // Everything but the record and insert buttons is disabled meanwhile.
        EXPECT_TRUE(dialog->FindControl(CMacroManagerDlg::kNewMacroId)->disabled());
        EXPECT_FALSE(dialog->FindControl(CMacroManagerDlg::kRecordId)->disabled());
        EXPECT_FALSE(dialog->FindControl(CMacroManagerDlg::kInsertId)->disabled());

        Tap(kVkA, 80, 120);
        EXPECT_EQ(dialog->actions().RowCount(), withDelays ? 3 : 2);  // shown at once
        w->keyDown(kVkB);
        services.advance(500);
        w->keyDown(kVkB);  // the keyboard repeats a held key
        services.advance(9500);
        w->keyUp(kVkB);
        services.processPosted();
        ClickRecord();
        EXPECT_FALSE(dialog->recording());
        EXPECT_FALSE(dialog->FindControl(CMacroManagerDlg::kNewMacroId)->disabled());

        const MacroAction pressA = MacroAction::key(kVkA, false);
        const MacroAction releaseA = MacroAction::key(kVkA, true);
        const MacroAction pressB = MacroAction::key(kVkB, false);
        const MacroAction releaseB = MacroAction::key(kVkB, true);
        const std::vector<MacroAction> expected =
            withDelays ? std::vector<MacroAction>{pressA,   MacroAction::delay(80),
                                                  releaseA, MacroAction::delay(120),
                                                  pressB,   MacroAction::delay(4095),
                                                  releaseB}
                       : std::vector<MacroAction>{pressA, releaseA, pressB, releaseB};
        EXPECT_EQ(Used(Macro(m)), expected);
        EXPECT_EQ(Macro(m).commandActionNum, 4);
        // Stopping wrote the library.
        MacroLibrary saved;
        ASSERT_TRUE(ReadFile(saved).success);
        EXPECT_EQ(Used(*saved.ItemAt(m)->macro), expected);
        // Keys after the stop reach nothing.
        Tap(kVkA);
        EXPECT_EQ(Macro(m).actionNum, expected.size());
        dialog.reset();
    }
}

TEST_F(MacroManagerTest, APauseAcrossTheWrapOfTheHooksClockIsItsRealLength) {
    const MacroLocation m = Add(u"M", false);
    Open();
    ClickRow(0);
    ClickRecordDelays();
    ClickRecord();
    services.advance((int64_t{1} << 31) - 10 - services.nowMs());
    w->keyDown(kVkA);
    services.advance(15);  // the hook's 31-bit time stamp wraps to 5
    w->keyUp(kVkA);
    services.processPosted();
    ClickRecord();
    EXPECT_EQ(Used(Macro(m)),
              (std::vector<MacroAction>{MacroAction::key(kVkA, false), MacroAction::delay(15),
                                        MacroAction::key(kVkA, true)}));
}

TEST_F(MacroManagerTest, RecordingWithoutAMacroWarnsAndLeavesTheButtonReleased) {
    Add(u"F", true);
    Open();
    ClickRow(0);  // a folder
    ClickRecord();
    EXPECT_EQ(main.attentions, std::vector<int>{234});
    EXPECT_FALSE(dialog->recording());
    EXPECT_FALSE(
        static_cast<ui::CCheckButton*>(dialog->FindControl(CMacroManagerDlg::kRecordId))->ticked());
}

TEST_F(MacroManagerTest, TheEventPastFiftyStepsEndsTheRecordingWithItsMessage) {
    const MacroLocation m = Add(u"M", false);
    Open();
    ClickRow(0);
    ClickRecord();
    for (int i = 0; i < 24; ++i)
        Tap(i % 2 == 0 ? kVkA : kVkB);
    w->keyDown(0x43);
    services.processPosted();
    ASSERT_EQ(Macro(m).commandActionNum, 49);
    w->keyUp(0x43);  // the fiftieth step is taken
    services.processPosted();
    EXPECT_EQ(Macro(m).commandActionNum, 50);
    EXPECT_TRUE(dialog->recording());
    EXPECT_TRUE(main.attentions.empty());
    w->keyDown(0x44);  // the next one ends the recording
    services.processPosted();
    EXPECT_EQ(main.attentions, std::vector<int>{235});
    EXPECT_FALSE(dialog->recording());
    EXPECT_FALSE(
        static_cast<ui::CCheckButton*>(dialog->FindControl(CMacroManagerDlg::kRecordId))->ticked());
    EXPECT_FALSE(dialog->FindControl(CMacroManagerDlg::kNewMacroId)->disabled());
    EXPECT_EQ(Macro(m).actionNum, 50u);
    // The steps recorded so far are saved.
    MacroLibrary saved;
    ASSERT_TRUE(ReadFile(saved).success);
    EXPECT_EQ(saved.ItemAt(m)->macro->commandActionNum, 50);
    // The action list scrolled to its end.
    EXPECT_EQ(dialog->actions().firstVisible(), 50 - dialog->actions().VisibleRows());
}

TEST_F(MacroManagerTest, AnItemHoldingAMacroOfTheCurrentProfileIsNotDeleted) {
    for (int profile : {0, 1}) {
        SCOPED_TRACE(profile == 0 ? "assigned in the current profile" : "in another profile");
        library().Clear();
        const MacroLocation f = Add(u"F", true);
        const MacroLocation x = Add(u"x", false, MacroLocation(f));
        Add(u"R", false);
        for (auto& record : main.model_.profiles)
            record.buttons[2] = {};
        ButtonAssignment& button = main.model_.profiles[static_cast<size_t>(profile)].buttons[2];
        button.code = {0x90, 0x21, 1};
        button.macroKeyIndex = Macro(x).macroKeyIndex;
        main.attentions.clear();
        Open();
        ClickRow(0);
        ClickDeleteItem();
        if (profile == 0) {
            EXPECT_EQ(main.attentions, (std::vector<int>{232, 257}));
            EXPECT_EQ(Item(f)->name, u"F");
            EXPECT_EQ(Item(x)->name, u"x");
        } else {
            EXPECT_EQ(main.attentions, std::vector<int>{232});
            EXPECT_EQ(Item(f)->name, u"R");
            EXPECT_FALSE(Item(x)->isUsed());
            EXPECT_EQ(CurrentMacroLocation(), MacroLocation::none());
        }
        dialog.reset();
    }
}

TEST_F(MacroManagerTest, DeleteAsksFirstAndNeedsAnItem) {
    Add(u"A", false);
    Open();
    ClickDeleteItem();
    EXPECT_EQ(main.attentions, std::vector<int>{233});
    ClickRow(0);
    main.answer = ui::CFramedDlg::kCancel;
    ClickDeleteItem();
    EXPECT_EQ(library().VisibleRowCount(), 1);
    main.answer = MainWindowLink::kOk;
    ClickDeleteItem();
    EXPECT_EQ(library().VisibleRowCount(), 0);
    EXPECT_EQ(main.attentions, (std::vector<int>{233, 232, 232}));
}

class MacroInsertTest : public MacroManagerTest {
protected:
    // Chooses the insert popup's entry (0 left, 1 right, 2 middle, 3 delay, 4 key).
    void Insert(int code) {
        ClickInsert();
        auto* popup = FindPopup<CComboActionInsertPopup>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->items().size(), 5u);
        Choose(*popup, code);
        EXPECT_EQ(FindPopup<CComboActionInsertPopup>(), nullptr);
    }
};

TEST_F(MacroInsertTest, AClickIntoAnEmptyMacroIsThreeActionsAndTwoSteps) {
    const MacroLocation m = Add(u"M", false);
    Open();
    Insert(0);
    EXPECT_EQ(main.attentions, std::vector<int>{236});  // no macro selected
    ClickRow(0);
    Insert(0);
    EXPECT_EQ(Used(Macro(m)), (std::vector<MacroAction>{
                                  {0xE0, 0, 0, 0}, MacroAction::delay(50), {0xE0, 0x80, 0, 0}}));
    EXPECT_EQ(Macro(m).commandActionNum, 2);
    EXPECT_EQ(dialog->actions().selected(), 2);
    // After the selected action: a right click between.
    ClickActionRow(0);
    Insert(1);
    std::vector<uint8_t> codes;
    for (const MacroAction& a : Used(Macro(m)))
        codes.push_back(a.code);
    EXPECT_EQ(codes, (std::vector<uint8_t>{0xE0, 0xE1, 3, 0xE1, 3, 0xE0}));
    EXPECT_EQ(dialog->actions().selected(), 3);
    // At 49 steps a click is refused.
    Macro(m).commandActionNum = 49;
    Insert(2);
    EXPECT_EQ(main.attentions, (std::vector<int>{236, 237}));
    EXPECT_EQ(Macro(m).actionNum, 6u);
}

TEST_F(MacroInsertTest, ADelayRightAfterADelayEditsIt) {
    const MacroLocation m = Add(u"M", false);
    Open();
    ClickRow(0);
    // Into the empty macro: a delay of 100 ms opens in the editor; Cancel takes it away.
    services.onModal("CActionTimeModifyDlg", [](TestWindow& d) { d.clickDesign(272, 81); });
    Insert(3);
    EXPECT_EQ(Macro(m).actionNum, 0u);
    AnswerWithText("CActionTimeModifyDlg", u"250");
    Insert(3);
    EXPECT_EQ(Used(Macro(m)), std::vector<MacroAction>{MacroAction::delay(250)});
    EXPECT_EQ(dialog->actions().selected(), 0);
    // After that delay: the same delay is edited, no second one made.
    AnswerWithText("CActionTimeModifyDlg", u"700");
    Insert(3);
    EXPECT_EQ(Used(Macro(m)), std::vector<MacroAction>{MacroAction::delay(700)});
    EXPECT_EQ(Macro(m).commandActionNum, 0);
}

TEST_F(MacroInsertTest, AKeyTakesTheKeyPressedInTheEditor) {
    const MacroLocation m = Add(u"M", false);
    Open();
    ClickRow(0);
    services.onModal("CActionKeyModifyDlg", [this](TestWindow& d) {
        d.pressKey(kVkB);
        services.processPosted();
        d.clickDesign(202, 81);  // OK
    });
    Insert(4);
    EXPECT_EQ(Used(Macro(m)),
              (std::vector<MacroAction>{MacroAction::key(kVkB, false), MacroAction::delay(50),
                                        MacroAction::key(kVkB, true)}));
    EXPECT_EQ(Macro(m).commandActionNum, 2);
    EXPECT_EQ(dialog->actions().selected(), 2);
    // Cancel leaves nothing behind.
    services.onModal("CActionKeyModifyDlg", [](TestWindow& d) { d.clickDesign(272, 81); });
    Insert(4);
    EXPECT_EQ(Macro(m).actionNum, 3u);
    EXPECT_EQ(Macro(m).commandActionNum, 2);
}

TEST_F(MacroInsertTest, InsertingWhileRecordingPausesTheRecording) {
    const MacroLocation m = Add(u"M", false);
    Open();
    ClickRow(0);
    ClickRecord();
    Tap(kVkA);
    services.onModal("CActionKeyModifyDlg", [this](TestWindow& d) {
        d.pressKey(kVkB);  // the editor's key, not a recorded one
        services.processPosted();
        d.clickDesign(202, 81);
    });
    Insert(4);
    EXPECT_TRUE(dialog->recording());
    Tap(0x43);
    ClickRecord();
    std::vector<uint8_t> codes;
    for (const MacroAction& a : Used(Macro(m)))
        codes.push_back(a.code);
    EXPECT_EQ(codes, (std::vector<uint8_t>{kVkA, kVkA, kVkB, 3, kVkB, 0x43, 0x43}));
}

TEST_F(MacroManagerTest, ModifyAndDeleteTheSelectedAction) {
    const MacroLocation m = Add(u"M", false);
    Macro(m).InsertAction(0, MacroAction::key(kVkA, false));
    Macro(m).InsertAction(1, MacroAction::delay(30));
    Macro(m).InsertAction(2, MacroAction::key(kVkA, true));
    Macro(m).InsertAction(3, MacroAction{0xE0, 0, 0, 0});
    Macro(m).commandActionNum = 3;
    Open();
    ClickRow(0);
    // The delay editor on a double-clicked delay: at most 15300000 ms.
    AnswerWithText("CActionTimeModifyDlg", u"20000000");
    w->mouseMove(260, 54 + 20 + 10);
    w->doubleClick(260, 54 + 20 + 10);
    EXPECT_EQ(Macro(m).actions[1], (MacroAction{3, 0xE9, 0x75, 0xA0}));
    // The key editor on the release of A, given B: a release of B; its press keeps A.
    ClickActionRow(2);
    services.onModal("CActionKeyModifyDlg", [this](TestWindow& d) {
        d.pressKey(kVkB);
        services.processPosted();
        d.clickDesign(202, 81);
    });
    ClickModifyAction();
    EXPECT_EQ(Macro(m).actions[2], MacroAction::key(kVkB, true));
    EXPECT_EQ(Macro(m).actions[0], MacroAction::key(kVkA, false));
    // A mouse button has no editor.
    ClickActionRow(3);
    ClickModifyAction();
    EXPECT_EQ(services.pendingModalActions(), 0u);
    EXPECT_EQ(services.modalsRun().size(), 2u);
    // Deleting the last action selects the one before; a press takes its step, a delay none.
    ClickDeleteAction();
    EXPECT_EQ(Macro(m).commandActionNum, 2);
    EXPECT_EQ(dialog->actions().selected(), 2);
    ClickActionRow(1);
    ClickDeleteAction();
    EXPECT_EQ(Macro(m).commandActionNum, 2);
    EXPECT_EQ(Used(Macro(m)), (std::vector<MacroAction>{MacroAction::key(kVkA, false),
                                                        MacroAction::key(kVkB, true)}));
}

TEST_F(MacroManagerTest, TheRepeatCountStaysWithinOneTo255) {
    const MacroLocation m = Add(u"M", false);
    Macro(m).loopNum = 7;
    Open();
    ClickRow(0);
    platform::test::TestEditField* edit = w->editField(CMacroManagerDlg::kRepeatEditId);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), u"7");
    EXPECT_EQ(edit->geometry(), QRect(392, 190, 78, 20));
    struct Case {
        const char16_t* typed;
        const char16_t* shown;
        uint8_t count;
    };
    const Case cases[] = {{u"300", u"255", 255},
                          {u"0", u"1", 1},
                          {u"42", u"42", 42},
                          {u"255", u"255", 255},
                          {u"256", u"255", 255}};
    for (const Case& c : cases) {
        edit->setFocus();
        edit->selectAll();
        w->typeText(c.typed);
        EXPECT_EQ(edit->text(), c.shown) << toUtf8(c.typed);
        EXPECT_EQ(Macro(m).loopNum, c.count) << toUtf8(c.typed);
    }
    EXPECT_TRUE(main.attentions.empty());
    w->typeText(u"x");
    EXPECT_EQ(main.attentions, std::vector<int>{175});
    // A negative number (pasted) runs the macro once, not 251 times.
    edit->setText(u"-5");
    EXPECT_EQ(edit->text(), u"1");
    EXPECT_EQ(Macro(m).loopNum, 1);
}

TEST_F(MacroManagerTest, ChoosingTheRepeatCountPutsTheCaretInItsField) {
    const MacroLocation m = Add(u"M", false);
    Macro(m).loopType = 1;
    Macro(m).loopNum = 3;
    Open();
    ClickRow(0);  // the press takes the keyboard to the window
    platform::test::TestEditField* edit = w->editField(CMacroManagerDlg::kRepeatEditId);
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(edit->hasFocus());
    ClickLoopRadio(2);
    EXPECT_TRUE(edit->hasFocus());
    w->typeText(u"9");  // replaces the selected count
    EXPECT_EQ(edit->text(), u"9");
    EXPECT_EQ(Macro(m).loopNum, 9);
}

TEST_F(MacroManagerTest, TheLoopRadiosChooseThePlaybackMode) {
    const MacroLocation m = Add(u"M", false);
    Open();
    platform::test::TestEditField* edit = w->editField(CMacroManagerDlg::kRepeatEditId);
    ASSERT_NE(edit, nullptr);
    EXPECT_GE(edit->geometry().left(), 1000);  // no macro: out of the window
    ClickRow(0);
    EXPECT_EQ(edit->geometry().left(), 392);
    EXPECT_EQ(ui::Env().masks.radio & 0xE000, 0x8000u);
    struct Case {
        int radio;
        uint8_t loopType;
        bool editShown;
    };
    for (const Case& c : {Case{0, 1, false}, Case{1, 4, false}, Case{2, 2, true}}) {
        ClickLoopRadio(c.radio);
        EXPECT_EQ(Macro(m).loopType, c.loopType);
        EXPECT_EQ(edit->geometry().left() == 392, c.editShown) << c.radio;
    }
    // Without a macro the group is cleared.
    ClickRow(3);
    ClickLoopRadio(0);
    EXPECT_EQ(ui::Env().masks.radio & 0xE000, 0u);
    EXPECT_EQ(Macro(m).loopType, 2);
}

TEST_F(MacroManagerTest, TheLibraryPopupOffersWhatSuitsTheClickedRow) {
    const MacroLocation f = Add(u"F", true);
    Add(u"M", false);
    Open();
    struct Case {
        int row;
        std::vector<int> commands;
    };
    const Case cases[] = {
        {5, {0, 1, 3, 6, 7}}, {1, {0, 1, 2, 3, 4, 5, 6, 7}}, {0, {0, 1, 3, 4, 5, 6, 7}}};
    for (const Case& c : cases) {
        w->rightClick(100, 54 + 20 * c.row + 10);
        auto* popup = FindPopup<CMacroListPopup>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->commands(), c.commands) << c.row;
        EXPECT_EQ(popup->geometry().topLeft(), dialog->clientToScreen({100, 54 + 20 * c.row + 10}));
        // Export and import close the popup and change nothing here.
        Choose(*popup, static_cast<int>(c.commands.size()) - 1);
        EXPECT_EQ(FindPopup<CMacroListPopup>(), nullptr);
    }
    EXPECT_EQ(library().VisibleRowCount(), 2);
    EXPECT_TRUE(services.modalsRun().empty());
    // New folder through the popup, into the right-clicked folder.
    w->rightClick(100, 64);
    AnswerWithText("CMacroKeyOrFolderNameDlg", u"Sub");
    Choose(*FindPopup<CMacroListPopup>(), 1);
    EXPECT_EQ(Item(MacroLocation::level1(0, 0))->name, u"Sub");
    EXPECT_EQ(Item(MacroLocation::level1(0, 0))->isFolder, 1);
    EXPECT_EQ(Item(f)->folderIsOpen, 1);
}

// A line break pasted into a name dialog (a line edit keeps it) reaches the library as a space;
// a name of nothing but blanks and controls is empty; a clash is found on the cleaned name.
TEST_F(MacroManagerTest, PastedLineBreaksInNamesBecomeSpaces) {
    Add(u"A B", false);
    Open();
    const auto paste = [&](const std::string& dialog, const Text& text) {
        services.onModal(dialog, [text](platform::test::TestWindow& d) {
            d.focusedEdit()->setText(text);
            d.pressKey(kVkReturn);
        });
    };
    paste("CMacroKeyOrFolderNameDlg", u"Burst\nfire\r\n");
    ClickNewMacro();
    EXPECT_EQ(Item(MacroLocation::root(1))->name, u"Burst fire");
    paste("CMacroKeyOrFolderNameDlg", u"\n\t ");
    ClickNewMacro();
    paste("CMacroKeyOrFolderNameDlg", u"A\u2028B");
    ClickNewMacro();
    EXPECT_EQ(main.attentions, (std::vector<int>{242, 241}));
    w->rightClick(100, 54 + 20 + 10);
    paste("CMacroKeyRenameDlg", u"Re\u0085named\n");
    Choose(*FindPopup<CMacroListPopup>(), 4);
    EXPECT_EQ(Item(MacroLocation::root(1))->name, u"Re named");
    EXPECT_EQ(library().UsedSlotCount(), 2);
}

TEST_F(MacroManagerTest, RenameKeepsNamesUniqueInTheirRow) {
    Add(u"A", false);
    Add(u"B", false);
    Open();
    const auto rename = [&](int row, const char16_t* name) {
        w->rightClick(100, 54 + 20 * row + 10);
        AnswerWithText("CMacroKeyRenameDlg", name);
        auto* popup = FindPopup<CMacroListPopup>();
        ASSERT_NE(popup, nullptr);
        Choose(*popup, 4);
    };
    rename(0, u"A");  // unchanged: nothing
    rename(0, u"B");
    rename(0, u"");
    EXPECT_EQ(main.attentions, (std::vector<int>{241, 242}));
    rename(0, u"a");  // another letter case is another name
    EXPECT_EQ(Item(MacroLocation::root(0))->name, u"a");
}

TEST_F(MacroManagerTest, TheWheelAndTheScrollBarsMoveTheListUnderThePointer) {
    for (int i = 0; i < 30; ++i)
        Add(fromUtf8("M" + std::to_string(i)).c_str(), false);
    Open();
    const int visible = dialog->tree().VisibleRows();
    ASSERT_EQ(visible, 13);
    w->wheel(100, 100, -3);  // towards the user: down
    EXPECT_EQ(dialog->tree().firstVisible(), 3);
    w->wheel(260, 100, -3);  // over the empty action list
    EXPECT_EQ(dialog->tree().firstVisible(), 3);
    w->wheel(100, 100, 10);
    EXPECT_EQ(dialog->tree().firstVisible(), 0);
    w->clickDesign(178, 315);  // the tree bar's lower arrow
    EXPECT_EQ(dialog->tree().firstVisible(), 1);
    w->clickDesign(178, 300);  // the track below the thumb: a page
    EXPECT_EQ(dialog->tree().firstVisible(), 13);
    w->clickDesign(178, 300);
    EXPECT_EQ(dialog->tree().firstVisible(), 30 - visible);  // within the range
}

TEST_F(MacroManagerTest, AtTwiceTheScaleEveryControlIsWhereItsDesignSaysTimesTwo) {
    SetScale(2.0);
    const MacroLocation f = Add(u"F", true);
    const MacroLocation m = Add(u"M", false);
    Open();
    EXPECT_EQ(host(*dialog).geometry().size(), QSize(1056, 730));
    EXPECT_EQ(dialog->tree().rect(), (Rect{50, 108, 336, 646}));
    EXPECT_EQ(dialog->actions().rect(), (Rect{380, 108, 666, 646}));
    EXPECT_EQ(dialog->tree().VisibleRows(), 13);
    ClickRow(0, 30);  // the folder icon is 32 pixels wide here
    EXPECT_EQ(Item(f)->folderIsOpen, 1);
    ClickRow(1);
    EXPECT_EQ(CurrentMacroLocation(), m);
    ASSERT_NE(w->editField(CMacroManagerDlg::kRepeatEditId), nullptr);
    EXPECT_EQ(w->editField(CMacroManagerDlg::kRepeatEditId)->geometry(), QRect(784, 380, 156, 40));
    ClickRecord();
    Tap(kVkA);
    ClickRecord();
    EXPECT_EQ(Macro(m).actionNum, 2u);
    ClickActionRow(1);
    EXPECT_EQ(dialog->actions().selected(), 1);
}

}  // namespace
}  // namespace vexmo::testing

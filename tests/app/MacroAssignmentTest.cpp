// A library macro put on a mouse button through the button menu and the macro selection dialog:
// the button's function and caption, the upload of the button and its macro packets, the macro
// numbers shared between buttons, a macro gone from the library, and the saved profile.
#include "ProgramFixture.h"
#include "buttons/ButtonAssignmentController.h"
#include "macros/CMacroSelectDlg.h"
#include "macros/CurrentMacroLocation.h"
#include "ui/CComboButton.h"
#include "ui/CStaticText.h"
#include "ui/CWndPopup.h"

namespace vexmo::test {
namespace {

using platform::test::TestWindow;

// Tests that a library macro can be put on a mouse button: the test clicks the button's slot,
// picks the menu's macro item, and a scripted CMacroSelectDlg chooses a tree row. The fixture
// starts the program, lets it run for a second and clears the mouse log, so that later report
// checks see only what the test causes. AddMacro builds macros directly in the window's library.
// ChooseMacroFor registers the dialog script before clicking, because the dialog runs modally
// inside that click. upload then advances time so queued reports reach the virtual mouse.
constexpr int kSlotTops[6] = {81, 111, 140, 169, 198, 227};  // design tops of slots 2013..2018
constexpr int kVkA = 0x41;
constexpr int kVkB = 0x42;
constexpr int kMacroItem = 9;

class MacroAssignment : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        start();
        services.advance(1000);
        mouse.clearLog();
    }

    // Buttons are numbered 1..6 here, but buttonSlot takes a 0-based index.
    ui::CComboButton* slot(int button) { return window->display().buttonSlot(button - 1); }
    // Adds a macro at the root (or into the folder at `into`) with key taps of these keys.
    MacroLocation AddMacro(const Text& name, std::initializer_list<int> keys,
                           MacroLocation into = MacroLocation::none()) {
        window->library().AddMacro(name, into);
        // The macro is read back at `into` after the add, so the library's AddMacro must leave the
        // new item's location there; that location is also returned.
        MacroRecord& macro = *window->library().ItemAt(into)->macro;
        for (int vk : keys) {
            // Each key adds two actions at index actionNum, with the flag false and then true.
            // commandActionNum rises by two to match, so {kVkA, kVkB} gives the four steps that
            // the first test expects.
            macro.InsertAction(macro.actionNum, MacroAction::key(static_cast<uint8_t>(vk), false));
            macro.InsertAction(macro.actionNum, MacroAction::key(static_cast<uint8_t>(vk), true));
            macro.commandActionNum += 2;
        }
        return into;
    }
    // Opens the menu of button 1..6 and chooses the macro item; the script drives the dialog.
    void ChooseMacroFor(int button, std::function<void(TestWindow&)> script) {
        services.onModal("CMacroSelectDlg", std::move(script));
        // Clicks 10 units below the slot's design top, which opens that slot's button menu.
        host().clickDesign(163, kSlotTops[button - 1] + 10);
        services.processPosted();
        ui::CWndPopup* menu = window->assignment().buttonMenu();
        ASSERT_NE(menu, nullptr);
        // Menu rows are 22 high after a 1-unit border, so the macro item (the ninth) is clicked at
        // its middle: 1 + 22 * 8 + 11 = 188.
        services.host(*menu).click(81, 1 + 22 * (kMacroItem - 1) + 11);
        services.processPosted();
    }
    // Tree rows are 20 high from y 54, so row 0 is clicked at y 64.
    static void ClickRow(TestWindow& d, int row) { d.clickDesign(100, 54 + 20 * row + 10); }
    static void ClickOk(TestWindow& d) { d.clickDesign(264, 344); }
    // Picks the tree row and confirms.
    static std::function<void(TestWindow&)> Pick(int row) {
        return [row](TestWindow& d) {
            ClickRow(d, row);
            ClickOk(d);
        };
    }
    void upload() { services.advance(2000); }
    std::vector<hid::VirtualMouse::LogEntry> buttonReports() const {
        std::vector<hid::VirtualMouse::LogEntry> found;
        for (const auto& r : sets())
            if (r.bytes[2] == 0x04) found.push_back(r);
        return found;
    }
    size_t macroPackets() const {
        size_t n = 0;
        for (const auto& r : sets())
            if (r.bytes[2] == 0x0E) ++n;
        return n;
    }
    std::string profileFile() { return readBytes(file("default0.psf")); }
};

TEST_F(MacroAssignment, AMacroOfFourKeyEventsOnButtonFiveReachesTheMouseAndTheFile) {
    const MacroLocation m = AddMacro(u"Burst", {kVkA, kVkB});
    MacroRecord& macro = *window->library().ItemAt(m)->macro;
    // The loop type and count appear in report bytes 9 and 10 and in Key4Value.
    macro.loopType = 2;
    macro.loopNum = 3;
    ChooseMacroFor(5, Pick(0));

    EXPECT_EQ(services.modalsRun().front(), "CMacroSelectDlg");
    EXPECT_EQ(window->assignment().buttonMenu(), nullptr);
    EXPECT_EQ(slot(5)->caption(), u"Macro:Burst");
    const ButtonAssignment& button = profile().buttons[4];
    EXPECT_EQ(button.name, u"Macro:Burst");
    EXPECT_EQ(button.macroKeyIndex, macro.macroKeyIndex);
    EXPECT_EQ(button.macro, macro);

    upload();
    const auto reports = buttonReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].bytes[7], 3);  // mouse button 5 is device button 3
    EXPECT_EQ(reports[0].bytes[8], 0x90);
    EXPECT_EQ(reports[0].bytes[9], 1 | 2 << 4);  // macro number 1, loop type 2
    EXPECT_EQ(reports[0].bytes[10], 3);
    EXPECT_GT(macroPackets(), 0u);
    // The macro image holds exactly the four steps.
    EXPECT_EQ(mouse.config().macros.at(1),
              (std::vector<uint8_t>{0x30, 0x00, 0x04, 0xB0, 0x00, 0x04, 0x30, 0x00, 0x05, 0xB0,
                                    0x00, 0x05}));
    EXPECT_TRUE(mouse.violations().empty());

    services.advance(10000);
    const std::string saved = profileFile();
    // Button 5 is stored as Key4, and its value 902103 spells the three report bytes 0x90, 0x21,
    // 0x03.
    EXPECT_NE(saved.find(utf16le("Key4Name=Macro:Burst\n\tKey4Value=902103")), std::string::npos);
    EXPECT_NE(saved.find(utf16le("\tMacroKey4Name=Burst\n\t\tMacroActionNum=4")),
              std::string::npos);
}

TEST_F(MacroAssignment, TwoButtonsWithOneMacroShareItsNumberAndADeletedMacroDisablesThem) {
    AddMacro(u"Other", {kVkB});
    const MacroLocation shared = AddMacro(u"Shared", {kVkA});
    // Row 0 is Other and row 1 is Shared, so buttons 4 and 5 get Shared and button 6 gets Other.
    ChooseMacroFor(4, Pick(1));
    ChooseMacroFor(5, Pick(1));
    ChooseMacroFor(6, Pick(0));
    upload();
    const auto& buttons = mouse.config().buttons;
    // Mouse buttons 4, 5 and 6 are device buttons 4, 3 and 5.
    const std::array<uint8_t, 3> four = buttons[4], five = buttons[3], six = buttons[5];
    EXPECT_EQ(four[0], 0x90);
    EXPECT_EQ(four, five);
    EXPECT_EQ(six[0], 0x90);
    // The low nibble holds the macro number, so distinct macros must have distinct numbers.
    EXPECT_NE(six[1] & 0x0F, four[1] & 0x0F);
    // Three buttons but only two macros, because the shared macro is sent once.
    EXPECT_EQ(mouse.config().macros.size(), 2u);

    window->library().DeleteItem(shared);
    // The deletion alone queues nothing, so the test asks for a button upload.
    window->SettingsChanged(kUploadButtons);
    upload();
    // Profile indexes 3 and 4 are mouse buttons 4 and 5, the ones that used Shared.
    for (int b : {3, 4}) {
        EXPECT_EQ(profile().buttons[b].name, u"Disabled") << b;
        EXPECT_EQ(profile().buttons[b].code, (ButtonCode{0, 0, 0})) << b;
    }
    EXPECT_EQ(profile().buttons[5].code[0], 0x90);
    EXPECT_EQ(mouse.config().buttons[3], (std::array<uint8_t, 3>{0, 0, 0}));
    EXPECT_EQ(mouse.config().buttons[4], (std::array<uint8_t, 3>{0, 0, 0}));
}

TEST_F(MacroAssignment, OkWithoutAMacroWarnsAndStaysAndClosingKeepsTheFunction) {
    MacroLocation folder = MacroLocation::none();
    window->library().AddFolder(u"Folder", folder);
    AddMacro(u"Inner", {kVkA}, folder);
    window->library().ItemAt(MacroLocation::root(0))->folderIsOpen = 1;
    // The current location points inside the folder; the dialog is expected to reset it to none on
    // opening.
    CurrentMacroLocation() = MacroLocation::level1(0, 0);
    const ButtonAssignment before = profile().buttons[4];

    std::vector<Text> warnings;
    // One handler is registered per expected warning, one for each rejected Ok.
    for (int i = 0; i < 2; ++i) {
        services.onModal("CAttentionDlg", [&](TestWindow& a) {
            auto* text = dynamic_cast<ui::CStaticText*>(
                static_cast<ui::CDlgBase*>(a.window())->FindControl(2013));
            if (text != nullptr) warnings.push_back(text->label());
            a.close();
        });
    }
    bool stayed = false;
    ChooseMacroFor(5, [&](TestWindow& d) {
        // Every folder closed, nothing selected.
        EXPECT_EQ(CurrentMacroLocation(), MacroLocation::none());
        // Only the closed folder's row is visible.
        EXPECT_EQ(window->library().VisibleRowCount(), 1);
        ClickOk(d);  // nothing selected
        ClickRow(d, 0);
        ClickOk(d);  // a folder
        stayed = d.visible();
        // Clicking at (512, 10) closes the dialog with no choice, so the button must keep its old
        // function.
        d.clickDesign(512, 10);  // close without a choice
    });
    EXPECT_EQ(warnings, (std::vector<Text>(2, u"Select a macro first.")));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(ui::OpenDialogs().size(), 0u);
    upload();
    EXPECT_EQ(profile().buttons[4].name, before.name);
    EXPECT_EQ(profile().buttons[4].code, before.code);
    EXPECT_EQ(slot(5)->caption(), before.name);
    EXPECT_TRUE(buttonReports().empty());
}

}  // namespace
}  // namespace vexmo::test

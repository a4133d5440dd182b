// The macro manager opened from the main window: what is made in it reaches the library file
// however it closes, the library is read back, an edited macro of the current profile reaches the
// mouse, and a library that cannot be written is reported and kept.
#include <filesystem>
#include <functional>

#include "ProgramFixture.h"
#include "macros/CurrentMacroLocation.h"
#include "macros/MacroDeviceForm.h"
#include "macros/MacroLibraryFile.h"

namespace vexmo::test {
namespace {

using platform::test::TestWindow;

constexpr int kVkA = 0x41;
constexpr int kVkB = 0x42;
constexpr int kVkReturn = 0x0D;

class MacroManagerProgram : public ProgramFixture {
protected:
    // Clicks the main window's macro manager button; the script drives the manager.
    void OpenManager(std::function<void(TestWindow&)> script) {
        services.onModal("CMacroManagerDlg", std::move(script));
        host().clickDesign(150, 332);
    }
    // In the manager: a new macro of this name (selected afterwards).
    void NewMacro(TestWindow& manager, const Text& name) {
        services.onModal("CMacroKeyOrFolderNameDlg", [name](TestWindow& d) {
            d.typeText(name);
            d.pressKey(kVkReturn);
        });
        manager.clickDesign(56, 344);
    }
    void Tap(TestWindow& manager, int vk) {
        manager.keyDown(vk);
        services.advance(40);
        manager.keyUp(vk);
        services.advance(40);
    }
    void RecordTaps(TestWindow& manager, std::initializer_list<int> keys) {
        manager.clickDesign(415, 62);
        for (int vk : keys)
            Tap(manager, vk);
        manager.clickDesign(415, 62);
    }
    MacroLibraryReadResult ReadLibraryFile(MacroLibrary& into) {
        return ReadMacroLibraryFile(file("MacroLibraryFile.mlf"), into);
    }
    static std::vector<MacroAction> Used(const MacroRecord& macro) {
        return {macro.actions.begin(), macro.actions.begin() + macro.actionNum};
    }
};

TEST_F(MacroManagerProgram, AMacroMadeAndRecordedInTheManagerIsInTheFileAfterClose) {
    start();
    OpenManager([this](TestWindow& m) {
        EXPECT_EQ(ui::OpenDialogs().at(0), m.window());
        NewMacro(m, u"Burst fire");
        Tap(m, kVkA);  // not recording yet: nothing
        RecordTaps(m, {kVkA, kVkB});
        m.clickDesign(512, 10);  // close
    });
    EXPECT_EQ(services.modalsRun(),
              (std::vector<std::string>{"CMacroManagerDlg", "CMacroKeyOrFolderNameDlg"}));
    EXPECT_EQ(ui::OpenDialogs().size(), 0u);
    EXPECT_EQ(CurrentMacroLocation(), MacroLocation::none());
    MacroLibrary saved;
    ASSERT_TRUE(ReadLibraryFile(saved).success);
    const MacroItem* item = saved.ItemAt(MacroLocation::root(0));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->name, u"Burst fire");
    ASSERT_NE(item->macro, nullptr);
    const std::vector<MacroAction> expected = {
        MacroAction::key(kVkA, false), MacroAction::key(kVkA, true), MacroAction::key(kVkB, false),
        MacroAction::key(kVkB, true)};
    EXPECT_EQ(Used(*item->macro), expected);
    EXPECT_EQ(item->macro->commandActionNum, 4);
    EXPECT_EQ(saved.nextKeyIndex(), 2u);
    // The main window holds what the file holds.
    const MacroItem* held = window->library().ItemAt(MacroLocation::root(0));
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(*held->macro, *item->macro);
}

TEST_F(MacroManagerProgram, AnEditedMacroOfTheCurrentProfileReachesTheMouse) {
    start();
    MacroLocation where;
    window->library().AddMacro(u"M", where);
    MacroRecord& macro = *window->library().ItemAt(where)->macro;
    macro.InsertAction(0, MacroAction::key(kVkA, false));
    macro.InsertAction(1, MacroAction::key(kVkA, true));
    macro.commandActionNum = 2;
    ButtonAssignment& button = profile().buttons[4];
    button.name = u"M";
    button.code = {0x90, 0x21, 1};
    button.macroKeyIndex = macro.macroKeyIndex;
    button.macro = macro;
    window->SettingsChanged(kUploadButtons);
    services.advance(2000);
    ASSERT_EQ(mouse.config().macros.at(1),
              (std::vector<uint8_t>{0x30, 0x00, 0x04, 0xB0, 0x00, 0x04}));

    OpenManager([this](TestWindow& m) {
        m.clickDesign(100, 64);  // M
        RecordTaps(m, {kVkB});
        m.clickDesign(512, 10);
    });
    services.advance(2000);
    EXPECT_EQ(mouse.config().macros.at(1),
              (std::vector<uint8_t>{0x30, 0x00, 0x05, 0xB0, 0x00, 0x05}));
    EXPECT_EQ(
        Used(profile().buttons[4].macro),
        (std::vector<MacroAction>{MacroAction::key(kVkB, false), MacroAction::key(kVkB, true)}));
    EXPECT_EQ(mouse.config().buttons[3], (std::array<uint8_t, 3>{0x90, 0x21, 1}));
    EXPECT_TRUE(mouse.violations().empty());
}

TEST_F(MacroManagerProgram, ClosingWithTheProgramKeepsWhatWasMade) {
    start();
    OpenManager([this](TestWindow& m) {
        NewMacro(m, u"Kept");
        // The tray's exit while the manager is open.
        window->send(msg::kCommand, msg::kExit, 0);
    });
    EXPECT_EQ(ui::OpenDialogs().size(), 0u);
    MacroLibrary saved;
    ASSERT_TRUE(ReadLibraryFile(saved).success);
    ASSERT_NE(saved.ItemAt(MacroLocation::root(0)), nullptr);
    EXPECT_EQ(saved.ItemAt(MacroLocation::root(0))->name, u"Kept");
}

TEST_F(MacroManagerProgram, TheProgramsEndClosesTheManagersOwnDialogsToo) {
    start();
    OpenManager([this](TestWindow& m) {
        NewMacro(m, u"First");
        // The end comes while the name dialog is open.
        services.onModal("CMacroKeyOrFolderNameDlg",
                         [this](TestWindow&) { window->send(msg::kCommand, msg::kExit, 0); });
        m.clickDesign(56, 344);
    });
    EXPECT_EQ(ui::OpenDialogs().size(), 0u);
    EXPECT_FALSE(host().visible());
    MacroLibrary saved;
    ASSERT_TRUE(ReadLibraryFile(saved).success);
    EXPECT_EQ(saved.VisibleRowCount(), 1);
}

TEST_F(MacroManagerProgram, ALibraryThatCannotBeWrittenIsReportedAndKept) {
    start();
    // A folder where the file belongs: the file cannot replace it.
    std::filesystem::create_directories(file("MacroLibraryFile.mlf"));
    services.onModal("CAttentionDlg", [](TestWindow& d) { d.clickDesign(274, 80); });
    OpenManager([this](TestWindow& m) {
        NewMacro(m, u"Unsaved");
        m.clickDesign(512, 10);
    });
    EXPECT_EQ(services.modalsRun().back(), "CAttentionDlg");
    EXPECT_EQ(services.findByName("CAttentionDlg"), nullptr);
    const MacroItem* item = window->library().ItemAt(MacroLocation::root(0));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->name, u"Unsaved");
    // Once the folder is gone, the next close writes it.
    std::filesystem::remove(file("MacroLibraryFile.mlf"));
    OpenManager([](TestWindow& m) { m.clickDesign(512, 10); });
    MacroLibrary saved;
    ASSERT_TRUE(ReadLibraryFile(saved).success);
    EXPECT_EQ(saved.ItemAt(MacroLocation::root(0))->name, u"Unsaved");
}

}  // namespace
}  // namespace vexmo::test

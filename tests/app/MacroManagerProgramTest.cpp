// The macro manager opened from the main window: what is made in it reaches the library file
// however it closes, the library is read back, an edited macro of the current profile reaches the
// mouse, and a library that cannot be written is reported and kept.
#include <filesystem>
#include <functional>

#include <unistd.h>

#include "ProgramFixture.h"
#include "app/CAttentionDlg.h"
#include "app/FileNotices.h"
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
    // The names of the library in file order.
    static std::vector<Text> Names(const MacroLibrary& library) {
        std::vector<Text> names;
        library.ForEachUsedSlot(
            [&](const MacroLocation&, const MacroItem& item) { names.push_back(item.name); });
        return names;
    }
    // A library of root macros with these names, written to the library file.
    void WriteLibrary(std::initializer_list<const char16_t*> names) {
        MacroLibrary library;
        for (const char16_t* name : names) {
            MacroLocation at;
            library.AddMacro(name, at);
        }
        std::filesystem::create_directories(dir.dir() + "config");
        ASSERT_EQ(
            WriteMacroLibraryFile(file("MacroLibraryFile.mlf"), library, MacroLocation::none()),
            MacroLibraryWrite::Written);
    }
    std::vector<std::string> SetAsideLibraries() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir.dir() + "config")) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("MacroLibraryFile.mlf.damaged-", 0) == 0) found.push_back(name);
        }
        return found;
    }
    // The text of the start's file message, if one is shown.
    Text FileMessage() const {
        const CAttentionDlg* shown = window->fileNotices().message();
        if (shown == nullptr) return {};
        const auto* label = dynamic_cast<const ui::CStaticText*>(
            const_cast<CAttentionDlg*>(shown)->FindControl(CAttentionDlg::kMessageId));
        return label != nullptr ? label->label() : Text();
    }
    void Restart() {
        stop();
        start();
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

// A name pasted with a line break, as a line edit keeps it, becomes one line: every macro
// survives two closes of the manager and a restart.
TEST_F(MacroManagerProgram, APastedLineBreakLosesNoMacro) {
    start();
    OpenManager([this](TestWindow& m) {
        NewMacro(m, u"First");
        services.onModal("CMacroKeyOrFolderNameDlg", [](TestWindow& d) {
            d.focusedEdit()->setText(u"Pasted\nTwo lines\r\n");
            d.pressKey(kVkReturn);
        });
        m.clickDesign(56, 344);
        NewMacro(m, u"Last");
        m.clickDesign(512, 10);
    });
    OpenManager([](TestWindow& m) { m.clickDesign(512, 10); });
    const std::vector<Text> expected = {u"First", u"Pasted Two lines", u"Last"};
    EXPECT_EQ(Names(window->library()), expected);
    Restart();
    EXPECT_EQ(Names(window->library()), expected);
    MacroLibrary saved;
    EXPECT_TRUE(ReadLibraryFile(saved).success);
    EXPECT_EQ(Names(saved), expected);
    EXPECT_TRUE(SetAsideLibraries().empty());
}

// A library damaged in one block (one action character short) keeps every other item: the file
// is set aside, what could be read becomes the library file, the user is told once, and closing
// the manager writes nothing shorter.
TEST_F(MacroManagerProgram, ADamagedLibraryIsSetAsideAndTheRestKept) {
    WriteLibrary({u"A", u"B", u"C"});
    std::string bytes = readBytes(file("MacroLibraryFile.mlf"));
    const std::string actions = utf16le("AllAction=") + utf16le(std::string(1600, '0'));
    const size_t second = bytes.find(actions, bytes.find(actions) + 1);
    ASSERT_NE(second, std::string::npos);
    bytes.erase(second + actions.size() - 2, 2);  // B's actions one character short
    writeBytes(file("MacroLibraryFile.mlf"), bytes);

    start();
    services.advance(1000);  // the message follows the window
    EXPECT_EQ(Names(window->library()), (std::vector<Text>{u"A", u"C"}));
    const std::vector<std::string> kept = SetAsideLibraries();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(readBytes(file(kept[0])) == bytes);
    EXPECT_EQ(FileMessage(), window->model().language.text(FileNotices::kTextSetAside));
    MacroLibrary saved;
    EXPECT_TRUE(ReadLibraryFile(saved).success);
    EXPECT_EQ(Names(saved), (std::vector<Text>{u"A", u"C"}));

    OpenManager([](TestWindow& m) { m.clickDesign(512, 10); });
    OpenManager([](TestWindow& m) { m.clickDesign(512, 10); });
    EXPECT_TRUE(ReadLibraryFile(saved).success);
    EXPECT_EQ(Names(saved), (std::vector<Text>{u"A", u"C"}));
    Restart();
    services.advance(1000);
    EXPECT_EQ(Names(window->library()), (std::vector<Text>{u"A", u"C"}));
    EXPECT_EQ(SetAsideLibraries().size(), 1u);
    EXPECT_EQ(window->fileNotices().message(), nullptr);
}

// A library that cannot be opened is left as it is for the whole run: closing the manager, a
// recording or an import never write over it.
TEST_F(MacroManagerProgram, AnUnreadableLibraryIsNeverWrittenOver) {
    std::filesystem::create_directories(dir.dir() + "config");
    const std::string path = file("MacroLibraryFile.mlf");
    // A link that points at itself cannot be opened, even by root; the old writer replaced it.
    std::filesystem::create_symlink("MacroLibraryFile.mlf", path);
    start();
    services.advance(1000);
    EXPECT_EQ(FileMessage(), window->model().language.text(FileNotices::kTextLibraryHeld));
    std::vector<int> told;
    services.onModal("CAttentionDlg", [](TestWindow& d) { d.clickDesign(274, 80); });
    OpenManager([this](TestWindow& m) {
        NewMacro(m, u"Made");
        m.clickDesign(512, 10);
    });
    EXPECT_EQ(services.modalsRun().back(), "CAttentionDlg");
    OpenManager([](TestWindow& m) { m.clickDesign(512, 10); });  // told once a run
    EXPECT_EQ(services.modalsRun().back(), "CMacroManagerDlg");
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(Names(window->library()), (std::vector<Text>{u"Made"}));
}

TEST_F(MacroManagerProgram, AChmodZeroLibraryIsNeverWrittenOver) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads any file";
    WriteLibrary({u"A", u"B"});
    const std::string path = file("MacroLibraryFile.mlf");
    const std::string before = readBytes(path);
    std::filesystem::permissions(path, std::filesystem::perms::none);
    start();
    services.onModal("CAttentionDlg", [](TestWindow& d) { d.clickDesign(274, 80); });
    OpenManager([](TestWindow& m) { m.clickDesign(512, 10); });
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    EXPECT_TRUE(readBytes(path) == before);
}

// When what the close would write does not read back whole, the old file stays and the library
// in memory keeps every item.
TEST_F(MacroManagerProgram, AWriteThatWouldReadBackShortKeepsTheOldFile) {
    WriteLibrary({u"A"});
    const std::string before = readBytes(file("MacroLibraryFile.mlf"));
    start();
    // A name that fits its line at the root but not two levels down.
    const Text longName(CStdioFileEx::kMaxLineUnits - 22, u'n');
    MacroLocation folder;
    window->library().AddFolder(u"F", folder);
    window->library().SetFolderItem(MacroLocation::level1(1, 0), u"G", 0);
    window->library().SetMacroItem(MacroLocation::level2(1, 0, 0), longName,
                                   std::make_unique<MacroRecord>());
    services.onModal("CAttentionDlg", [](TestWindow& d) { d.clickDesign(274, 80); });
    OpenManager([](TestWindow& m) { m.clickDesign(512, 10); });
    EXPECT_EQ(services.modalsRun().back(), "CAttentionDlg");
    EXPECT_TRUE(readBytes(file("MacroLibraryFile.mlf")) == before);
    EXPECT_EQ(window->library().UsedSlotCount(), 4);
}

}  // namespace
}  // namespace vexmo::test

// The macro manager on the test backend, over a main window made of a configuration, a library
// and a data folder; the attention dialog is answered by the fixture, which keeps the messages.
#pragma once

#include <filesystem>
#include <vector>

#include "DialogFixture.h"
#include "macros/CMacroManagerDlg.h"
#include "macros/CurrentMacroLocation.h"
#include "macros/MacroLibraryFile.h"
#include "macros/MacroLibraryStore.h"
#include "settings/ConfigModel.h"
#include "settings/TestFiles.h"
#include "ui/CWndPopup.h"

namespace vexmo::testing {

class FakeMainWindow final : public MainWindowLink, public MacroWindowLink {
public:
    ConfigModel& model() override { return model_; }
    MacroLibrary& library() override { return library_; }
    platform::Window& window() override { return owner_; }
    void SettingsChanged(unsigned groups) override { uploads.push_back(groups); }
    void refreshDisplay() override { ++refreshes; }
    int Attention(platform::Window&, int message) override {
        attentions.push_back(message);
        return answer;
    }
    int Attention(platform::Window&, const Text&, const Text& message) override {
        messages.push_back(message);
        return answer;
    }
    void RequestMacroCopy() override { ++copyRequests; }
    MacroLibraryStore& libraryFile() override {
        if (store_.path() != MacroLibraryPath(model_.dataDirectory))
            store_ = MacroLibraryStore(MacroLibraryPath(model_.dataDirectory));
        return store_;
    }

    ConfigModel model_;
    MacroLibraryStore store_;
    MacroLibrary library_;
    ui::CDlgBase owner_;
    std::vector<int> attentions;
    std::vector<Text> messages;  // those shown with a text of the caller's own
    int answer = kOk;
    std::vector<unsigned> uploads;
    int refreshes = 0;
    int copyRequests = 0;
};

class MacroManagerTest : public DialogTest {
protected:
    static constexpr int kVkA = 0x41;
    static constexpr int kVkB = 0x42;

    void SetUp() override {
        DialogTest::SetUp();
        main.model_.dataDirectory = dir.dir();
        std::filesystem::create_directories(dir.dir() + "config");
        for (const auto& [n, text] :
             std::initializer_list<std::pair<int, const char16_t*>>{{20, u"Left click"},
                                                                    {21, u"Right click"},
                                                                    {22, u"Middle click"},
                                                                    {205, u"Delay"},
                                                                    {206, u"Key"},
                                                                    {245, u"New macro"},
                                                                    {246, u"New folder"},
                                                                    {247, u"Export"},
                                                                    {248, u"Import"},
                                                                    {249, u"Rename"},
                                                                    {250, u"Delete"},
                                                                    {251, u"Import all"},
                                                                    {252, u"Export all"}})
            main.model_.language.set(n, text);
        CurrentMacroLocation() = MacroLocation::none();
    }
    void TearDown() override {
        dialog.reset();
        DialogTest::TearDown();
    }

    // Opens the manager modeless (its nested dialogs still run modally).
    void Open() {
        dialog = std::make_unique<CMacroManagerDlg>(main, main);
        ASSERT_TRUE(dialog->Create(nullptr));
        w = &host(*dialog);
    }

    MacroLibrary& library() { return main.library_; }
    MacroItem* Item(const MacroLocation& location) { return library().ItemAt(location); }
    MacroRecord& Macro(const MacroLocation& location) { return *Item(location)->macro; }
    // Adds an item at the root (or into the selected folder) and returns where it went.
    MacroLocation Add(const char16_t* name, bool folder, MacroLocation selection = {}) {
        folder ? library().AddFolder(name, selection) : library().AddMacro(name, selection);
        return selection;
    }

    // Tree rows and buttons at design coordinates.
    void ClickRow(int row, int x = 100) { w->clickDesign(x, 54 + 20 * row + 10); }
    void ClickActionRow(int row) { w->clickDesign(260, 54 + 20 * row + 10); }
    void ClickNewMacro() { w->clickDesign(56, 344); }
    void ClickDeleteItem() { w->clickDesign(136, 344); }
    void ClickModifyAction() { w->clickDesign(221, 344); }
    void ClickDeleteAction() { w->clickDesign(301, 344); }
    void ClickRecord() { w->clickDesign(415, 62); }
    void ClickRecordDelays() { w->clickDesign(375, 91); }
    void ClickLoopRadio(int index) { w->clickDesign(375, 120 + 28 * index); }
    void ClickInsert() { w->clickDesign(428, 257); }

    // A key pressed for downMs, then upMs of rest, on the virtual clock.
    void Tap(int vk, int downMs = 50, int upMs = 50) {
        w->keyDown(vk);
        services.advance(downMs);
        w->keyUp(vk);
        services.advance(upMs);
    }

    // The open popup of this class, or null.
    template <class P>
    P* FindPopup() const {
        for (auto* window : services.windows()) {
            if (auto* popup = dynamic_cast<P*>(window->window())) return popup;
        }
        return nullptr;
    }
    // Clicks the popup's item; the chosen command runs once the popup has closed.
    void Choose(ui::CWndPopup& popup, int index) {
        const Rect r = popup.items().at(static_cast<size_t>(index)).rect;
        services.host(popup).click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        services.processPosted();
    }
    // Types into the focused field of the next window of that name and presses Enter.
    void AnswerWithText(const std::string& window, Text text) {
        services.onModal(window, [text](platform::test::TestWindow& d) {
            d.focusedEdit()->selectAll();
            d.typeText(u"\b" + text);
            d.pressKey(kVkReturn);
        });
    }

    // The library as its file holds it.
    MacroLibraryReadResult ReadFile(MacroLibrary& into) const {
        return ReadMacroLibraryFile(dir.dir() + "config/MacroLibraryFile.mlf", into);
    }

    test::TempDir dir;
    FakeMainWindow main;
    std::unique_ptr<CMacroManagerDlg> dialog;
    platform::test::TestWindow* w = nullptr;
};

}  // namespace vexmo::testing

// The macro manager over a library of folders and macros, its two popups and the delay editor.
#include "TextFitRegistry.h"
#include "common/QuietMainWindow.h"
#include "macros/CActionTimeModifyDlg.h"
#include "macros/CComboActionInsertPopup.h"
#include "macros/CMacroListPopup.h"
#include "macros/CMacroManagerDlg.h"
#include "macros/CurrentMacroLocation.h"
#include "macros/MacroLibrary.h"
#include "settings/ConfigModel.h"

namespace vexmo::textfit {
namespace {

// The main window as the macro windows see it: a library with nested folders and a macro that
// holds every kind of action, the longest delay among them. The user's own names are short here:
// a name longer than the tree's column ends in an ellipsis, by design.
class SampleMain final : public QuietMainWindow {
public:
    explicit SampleMain(const TextFitContext& c) {
        model_.language = c.language;
        model_.dataDirectory = c.dataDirectory;
        MacroLocation games;
        library_.AddFolder(u"Games", games);
        MacroLocation shooter = games;
        library_.AddFolder(u"Shooter", shooter);
        for (const char16_t* name : {u"Burst fire", u"Reload"}) {
            MacroLocation at = shooter;
            library_.AddMacro(name, at);
        }
        MacroLocation office;
        library_.AddFolder(u"Office", office);
        MacroRecord& macro = *library_.ItemAt(MacroLocation::level2(0, 0, 0))->macro;
        const MacroAction actions[] = {MacroAction::key(0xA2, false),
                                       MacroAction::delay(15300000),
                                       MacroAction::key(0x43, false),
                                       MacroAction::key(0x43, true),
                                       MacroAction::key(0xA2, true),
                                       {0xE0, 0, 0, 0},
                                       {0xE0, 0x80, 0, 0},
                                       {0xE7, 0, 0, 0xFD},
                                       MacroAction::key(0x70, false),
                                       MacroAction::key(0x70, true)};
        for (const MacroAction& action : actions)
            macro.InsertAction(macro.actionNum, action);
        macro.commandActionNum = macro.CountDeviceSteps();
        macro.loopNum = 12;
    }
};

struct ManagerScene {
    explicit ManagerScene(const TextFitContext& c) : main(c) {}
    ~ManagerScene() {
        popups.clear();
        if (manager) manager->destroy();
        CurrentMacroLocation() = MacroLocation::none();
    }
    SampleMain main;
    std::unique_ptr<CMacroManagerDlg> manager;
    std::vector<std::unique_ptr<ui::CWndPopup>> popups;
};

VEXMO_TEXT_FIT_WINDOW("macro manager", [](const TextFitContext& c) {
    auto scene = std::make_shared<ManagerScene>(c);
    scene->manager = std::make_unique<CMacroManagerDlg>(scene->main, scene->main);
    CMacroManagerDlg& manager = *scene->manager;
    if (!manager.Create(nullptr)) return TextFitScene{};
    // Both folders open and the first macro selected: its actions fill the list.
    scene->main.library().ItemAt(MacroLocation::root(0))->folderIsOpen = 1;
    scene->main.library().ItemAt(MacroLocation::level1(0, 0))->folderIsOpen = 1;
    CurrentMacroLocation() = MacroLocation::level2(0, 0, 0);
    manager.send(CMacroManagerDlg::kTreeId, 0, ui::kClicked);
    TextFitScene result{{&manager}, scene};
    // The well that holds the lists and the right column.
    const auto scaled = [&](int v) { return static_cast<int>(v * c.scale); };
    result.frames.push_back({&manager, QRect(QPoint(scaled(16), scaled(31)),
                                             QPoint(scaled(512) - 1, scaled(329) - 1))});
    // Its popups, opened on their own; the tree's menu offers different commands on a macro, on
    // a folder and on nothing.
    auto open = [&](std::unique_ptr<ui::CWndPopup> popup, const Rect& at) {
        popup->Create(nullptr, at, 0, 0);
        result.windows.push_back(popup.get());
        scene->popups.push_back(std::move(popup));
    };
    open(std::make_unique<CComboActionInsertPopup>(c.language), {0, 0, 118, 120});
    for (auto clicked :
         {CMacroListPopup::kMacro, CMacroListPopup::kFolder, CMacroListPopup::kNothing})
        open(std::make_unique<CMacroListPopup>(c.language, clicked), {0, 0, 300, 300});
    return result;
});

VEXMO_TEXT_FIT_WINDOW("macro delay editor", [](const TextFitContext& c) {
    struct Scene {
        explicit Scene(const TextFitContext& c) : main(c) {}
        SampleMain main;
        MacroAction delay = MacroAction::delay(15300000);
        std::unique_ptr<CActionTimeModifyDlg> dialog;
    };
    auto scene = std::make_shared<Scene>(c);
    scene->dialog = std::make_unique<CActionTimeModifyDlg>(c.language, scene->main, scene->delay);
    if (!scene->dialog->Create(nullptr)) return TextFitScene{};
    return TextFitScene{{scene->dialog.get()}, scene};
});

}  // namespace
}  // namespace vexmo::textfit

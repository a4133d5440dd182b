// The dialogs of the button assignments and the macro selection, the profile names and the macro
// editors.
#include "TextFitRegistry.h"
#include "buttons/CFireKeyDlg.h"
#include "buttons/CShortcutDlg.h"
#include "common/QuietMainWindow.h"
#include "macros/CActionKeyModifyDlg.h"
#include "macros/CMacroKeyOrFolderNameDlg.h"
#include "macros/CMacroKeyRenameDlg.h"
#include "macros/CMacroSelectDlg.h"
#include "macros/MacroLibrary.h"
#include "macros/MacroRecord.h"
#include "platform/Events.h"
#include "settings/CAddProfileDlg.h"
#include "settings/CEditProfileDlg.h"
#include "settings/ConfigModel.h"
#include "settings/MainWindowLink.h"
#include "settings/ProfileRecord.h"

namespace vexmo::textfit {
namespace {

template <class Dialog>
TextFitScene Created(std::shared_ptr<Dialog> dialog) {
    // A failed Create gives an empty scene. Otherwise the scene lists the dialog's window and also
    // holds the shared_ptr, so the dialog outlives this function.
    if (!dialog->Create(nullptr)) return {};
    return TextFitScene{{dialog.get()}, dialog};
}

VEXMO_TEXT_FIT_WINDOW("shortcut", [](const TextFitContext& c) {
    auto dialog = std::make_shared<CShortcutDlg>(c.language);
    TextFitScene scene = Created(dialog);
    // Sent after Create, so the dialog's window exists to receive the message.
    dialog->send(platform::kHookKeyMessage, 0x70, 0);  // F1 pressed
    return scene;
});

VEXMO_TEXT_FIT_WINDOW("fire key", [](const TextFitContext& c) {
    return Created(std::make_shared<CFireKeyDlg>(c.language, [](int) {}));
});

VEXMO_TEXT_FIT_WINDOW("macro selection", [](const TextFitContext& c) {
    // The library and the dialog are kept in one shared Scene, so the library lives as long as the
    // dialog built from it. Members are destroyed in reverse order, so the dialog goes before the
    // library.
    struct Scene {
        MacroLibrary library;
        std::unique_ptr<CMacroSelectDlg> dialog;
    };
    auto scene = std::make_shared<Scene>();
    MacroLocation at = MacroLocation::none();
    scene->library.AddMacro(u"Reload and switch weapon", at);
    scene->dialog = std::make_unique<CMacroSelectDlg>(c.language, scene->library, [](int) {});
    if (!scene->dialog->Create(nullptr)) return TextFitScene{};
    return TextFitScene{{scene->dialog.get()}, scene};
});

VEXMO_TEXT_FIT_WINDOW("macro key editor", [](const TextFitContext& c) {
    struct Scene {
        // Declared before the dialog, so the key is built first and is destroyed after the dialog
        // that is given it.
        MacroAction key = MacroAction::key(0xA2, true);
        std::unique_ptr<CActionKeyModifyDlg> dialog;
    };
    auto scene = std::make_shared<Scene>();
    scene->dialog = std::make_unique<CActionKeyModifyDlg>(c.language, scene->key);
    if (!scene->dialog->Create(nullptr)) return TextFitScene{};
    return TextFitScene{{scene->dialog.get()}, scene};
});

VEXMO_TEXT_FIT_WINDOW("macro and folder names", [](const TextFitContext& c) {
    struct Scene {
        std::vector<std::unique_ptr<ui::CDlgBase>> dialogs;
    };
    auto scene = std::make_shared<Scene>();
    scene->dialogs.push_back(std::make_unique<CMacroKeyOrFolderNameDlg>(
        c.language, CMacroKeyOrFolderNameDlg::Kind::Macro));
    scene->dialogs.push_back(std::make_unique<CMacroKeyOrFolderNameDlg>(
        c.language, CMacroKeyOrFolderNameDlg::Kind::Folder));
    scene->dialogs.push_back(
        std::make_unique<CMacroKeyRenameDlg>(c.language, u"Reload and switch weapon"));
    TextFitScene result{{}, scene};
    // Windows are listed in creation order; if any one dialog fails to create, the whole scene
    // comes back empty.
    for (auto& dialog : scene->dialogs) {
        if (!dialog->Create(nullptr)) return TextFitScene{};
        result.windows.push_back(dialog.get());
    }
    return result;
});

// The profile dialogs reach the main window only for warnings; none is shown here.
using NoMainWindow = QuietMainWindow;

VEXMO_TEXT_FIT_WINDOW("profile names", [](const TextFitContext& c) {
    struct Scene {
        ConfigModel model;
        NoMainWindow host;
        std::unique_ptr<CAddProfileDlg> add;
        std::unique_ptr<CEditProfileDlg> rename;
    };
    auto scene = std::make_shared<Scene>();
    scene->model.language = c.language;
    // The language is set on the model first, then slot 1 is reset and renamed, so the rename
    // dialog opens on "Racing 2". The add dialog is for slot 3.
    ResetProfile(scene->model.profiles[1], 1, c.language, 0x3325);
    scene->model.profiles[1].setValue(kProfileName, u"Racing 2");
    scene->add = std::make_unique<CAddProfileDlg>(scene->model, scene->host, 3);
    scene->rename = std::make_unique<CEditProfileDlg>(scene->model, scene->host, 1);
    // Both dialogs must create, or the scene is empty. Members are destroyed in reverse order, so
    // both dialogs go before the host and the model.
    if (!scene->add->Create(nullptr) || !scene->rename->Create(nullptr)) return TextFitScene{};
    return TextFitScene{{scene->add.get(), scene->rename.get()}, scene};
});

}  // namespace
}  // namespace vexmo::textfit

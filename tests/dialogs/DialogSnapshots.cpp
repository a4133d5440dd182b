// Draws every secondary dialog and the on-screen display with the generated skins, in English and
// Chinese at UiScale 1.0 and 2.0, into PNG files for looking at them. Not a test.
//   dialog_snapshots OUTPUT_DIR
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "app/CAttentionDlg.h"
#include "app/CFirmwareResetDlg.h"
#include "app/CGuideLocationDlg.h"
#include "app/COSDDialog.h"
#include "app/CProgressBarDlg.h"
#include "base/LanguageTable.h"
#include "buttons/CComboPopup.h"
#include "buttons/CFireKeyDlg.h"
#include "buttons/CShortcutDlg.h"
#include "buttons/CSubmenuPopup.h"
#include "common/QuietMainWindow.h"
#include "macros/CActionKeyModifyDlg.h"
#include "macros/CActionTimeModifyDlg.h"
#include "macros/CComboActionInsertPopup.h"
#include "macros/CMacroKeyOrFolderNameDlg.h"
#include "macros/CMacroKeyRenameDlg.h"
#include "macros/CMacroListPopup.h"
#include "macros/CMacroManagerDlg.h"
#include "macros/CMacroSelectDlg.h"
#include "macros/CurrentMacroLocation.h"
#include "performance/CColorPaletteDlg.h"
#include "performance/CDPIValueSettingDlg.h"
#include "platform/qt/QtServices.h"
#include "platform/qt/QtWindowHost.h"
#include "settings/CAddProfileDlg.h"
#include "settings/CComboProfilePopup.h"
#include "settings/CEditProfileDlg.h"
#include "settings/CProfileRKeyPopup.h"
#include "settings/ConfigModel.h"
#include "settings/LanguageFiles.h"
#include "ui/UiEnvironment.h"

namespace vexmo {
namespace {

// The name dialogs warn through the main window, which the snapshots do not have.
using NoMainWindow = QuietMainWindow;

// The main window as the macro windows see it: a configuration, a library with folders, macros
// and a selected macro of many actions.
class SampleMain final : public QuietMainWindow {
public:
    // Each AddFolder or AddMacro call takes a MacroLocation naming the parent, which a
    // default-constructed location leaves at the root, and rewrites it to the new item's place.
    // That is why `shooter` starts as a copy of `games` and then serves as the parent of the two
    // macros.
    SampleMain(const LanguageTable& language, const std::string& dataDir) {
        model_.language = language;
        model_.dataDirectory = dataDir;
        MacroLocation games;
        library_.AddFolder(u"Games", games);
        MacroLocation shooter = games;
        library_.AddFolder(u"Shooter", shooter);
        for (const char16_t* name : {u"Burst fire", u"Reload and switch weapon"}) {
            MacroLocation at = shooter;
            library_.AddMacro(name, at);
        }
        // `games` still names the Games folder because only its copy was rewritten, so Strategy
        // becomes Shooter's sibling inside Games.
        MacroLocation strategy = games;
        library_.AddFolder(u"Strategy", strategy);
        for (const char16_t* name : {u"Office", u"Copy and paste", u"Screenshot"}) {
            // Each name gets a fresh location, so all three items land at the root. The
            // conditional below turns Office into a folder and the other two into macros.
            MacroLocation at;
            name == std::u16string_view(u"Office") ? library_.AddFolder(name, at)
                                                   : library_.AddMacro(name, at);
        }
        // level2(0, 0, 0) is the first item of Shooter inside Games, so "Burst fire" is the macro
        // that receives the actions.
        MacroRecord& macro = *library_.ItemAt(MacroLocation::level2(0, 0, 0))->macro;
        const MacroAction actions[] = {MacroAction::key(0xA2, false),
                                       MacroAction::delay(50),
                                       MacroAction::key(0x43, false),
                                       MacroAction::delay(120),
                                       MacroAction::key(0x43, true),
                                       MacroAction::key(0xA2, true),
                                       {0xE0, 0, 0, 0},
                                       MacroAction::delay(50),
                                       {0xE0, 0x80, 0, 0},
                                       {0xE7, 0, 0, 0xFD},
                                       MacroAction::key(0x70, false),
                                       MacroAction::key(0x70, true),
                                       MacroAction::key(0x20, false),
                                       MacroAction::key(0x20, true),
                                       MacroAction::delay(4095)};
        // Inserting at actionNum appends each action, so the macro keeps the array's order.
        for (const MacroAction& action : actions)
            macro.InsertAction(macro.actionNum, action);
        // commandActionNum is taken from CountDeviceSteps only after every action is in, because
        // the count depends on the whole list.
        macro.commandActionNum = macro.CountDeviceSteps();
        macro.loopNum = 12;
    }
};

// Pending events are processed before the grab so that the window has been laid out and painted. A
// window without a Qt host widget counts as a failure, and every file written or failed is
// printed.
bool Save(platform::Window& window, const QString& path) {
    QApplication::processEvents();
    auto* host = dynamic_cast<platform::qt::QtWindowHost*>(window.host());
    if (host == nullptr || host->widget() == nullptr) return false;
    const bool ok = host->widget()->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

// Returns 1 at once if the temporary data directory is invalid, the output directory cannot be
// made, or a language table fails to load. Otherwise it returns 1 only when at least one snapshot
// failed to save.
int Run(const QString& out) {
    QTemporaryDir data;
    if (!data.isValid() || !QDir().mkpath(out)) return 1;
    const std::string dataDir = data.path().toStdString() + "/";
    DpiStepTable steps;
    steps.Build(0x3395);  // 50 to 26000 DPI: the longest range labels
    int failures = 0;
    for (const char* locale : {"en", "zh"}) {
        // The data directory is cleared before each locale so that the language files come only
        // from this locale's install.
        QDir(data.path()).removeRecursively();
        InstallLanguageFiles(dataDir, locale);
        for (double scale : {1.0, 2.0}) {
            LanguageTable language;
            if (!language.load(dataDir, scale)) return 1;
            ui::UiEnvironment env;
            env.uiScale = scale;
            env.appDirectory = VEXMO_BINARY_DIR "/";
            env.uiFont = language.font();
            ui::SetEnv(env);
            // For locale zh at scale 2.0 the suffix is "_zh_2x.png", so "attention" is written as
            // attention_zh_2x.png.
            const QString suffix = QStringLiteral("_%1_%2x.png").arg(locale).arg(int(scale));
            // Each image that Save could not write adds one failure; a saved image adds nothing.
            const auto shot = [&](const char* name, platform::Window& window) {
                failures += Save(window, out + "/" + name + suffix) ? 0 : 1;
            };

            CAttentionDlg attention(language, language.text(150), language.text(155), nullptr);
            attention.ShowModeless();
            shot("attention", attention);
            // Each warning dialog is built inside the loop body, so it is gone before the next one
            // is shown.
            for (const auto& [name, text] :
                 {std::pair{"attention_import", 410}, std::pair{"attention_export", 411},
                  std::pair{"attention_five_profiles", 145},
                  std::pair{"attention_delete_profile", 412}}) {
                CAttentionDlg profileWarning(language, language.text(150), language.text(text),
                                             nullptr);
                profileWarning.ShowModeless();
                shot(name, profileWarning);
            }
            // The messages about the user's files and about starting with the mouse.
            for (const auto& [name, text] : {std::pair{"attention_files_damaged", 400},
                                             {"attention_files_unreadable", 401},
                                             {"attention_save_failed", 402},
                                             {"attention_start_with_mouse_on", 496},
                                             {"attention_start_with_mouse_off", 497}}) {
                CAttentionDlg files(language, language.text(150), language.text(text), nullptr);
                files.ShowModeless();
                shot(name, files);
            }

            CGuideLocationDlg guide(language,
                                    std::string("/usr/share/vexmo/guide/") + locale + ".html");
            guide.Create(nullptr);
            shot("guide_location", guide);

            CProgressBarDlg progress(u"", language.text(146));
            progress.Create(nullptr);
            // Per its comment, 30 step-timer ticks give 60 %, which is 2 % per tick.
            for (int i = 0; i < 30; ++i)  // 60 %
                progress.onTimer(CProgressBarDlg::kStepTimer);
            shot("progress", progress);

            CFirmwareResetDlg reset(language);
            reset.Create(nullptr);
            shot("firmware_reset", reset);

            CDPIValueSettingDlg dpi(language, steps, steps.count(), 31);
            dpi.Create(nullptr);
            shot("dpi_value", dpi);

            ProfileRecord profile;
            // The palette is opened on level 0, the same level given this colour, so the snapshot
            // shows it.
            profile.dpiLevelIndication[0] = makeColour(255, 40, 200);
            CColorPaletteDlg palette(language, profile, 0);
            palette.Create(nullptr);
            shot("color_palette", palette);

            CShortcutDlg shortcut(language);
            shortcut.Create(nullptr);
            // F1 is sent as a hook-key message, so the snapshot shows a captured key rather than
            // an empty dialog.
            shortcut.send(platform::kHookKeyMessage, 0x70, 0);  // F1 pressed
            shot("shortcut", shortcut);
            shortcut.destroy();

            CFireKeyDlg fireKey(language, [](int) {});
            fireKey.Create(nullptr);
            shot("fire_key", fireKey);
            fireKey.destroy();

            ConfigModel model;
            model.language = language;
            // Profile 1 gets a name that mixes Latin and Chinese text, and the rename dialog below
            // opens on that profile.
            ResetProfile(model.profiles[1], 1, language, 0x3325);
            model.profiles[1].setValue(kProfileName, u"Racing 赛车 2");
            NoMainWindow host;
            CAddProfileDlg add(model, host, 3);
            add.Create(nullptr);
            shot("add_profile", add);
            CEditProfileDlg rename(model, host, 1);
            rename.Create(nullptr);
            shot("rename_profile", rename);

            SampleMain sample(language, dataDir);
            CMacroManagerDlg manager(sample, sample);
            manager.Create(nullptr);
            // The folders are opened and the current location set after Create. The tree click
            // then rebuilds the rows so that Games and Shooter show expanded, with "Burst fire"
            // selected.
            sample.library().ItemAt(MacroLocation::root(0))->folderIsOpen = 1;
            sample.library().ItemAt(MacroLocation::level1(0, 0))->folderIsOpen = 1;
            CurrentMacroLocation() = MacroLocation::level2(0, 0, 0);
            manager.send(CMacroManagerDlg::kTreeId, 0, ui::kClicked);
            manager.invalidate();
            shot("macro_manager", manager);
            {
                // Both popups are handed to the manager's slots and closed through ClosePopup.
                // Events are processed before manager.destroy.
                auto* insert = new CComboActionInsertPopup(language);
                manager.SetPopup(CMacroManagerDlg::kInsertPopupSlot, insert);
                insert->Create(&manager, {0, 0, 118, 120}, CComboActionInsertPopup::kChosenMessage,
                               CMacroManagerDlg::kInsertId);
                insert->SetHotItem(1);
                insert->invalidate();
                shot("macro_insert_popup", *insert);
                auto* list = new CMacroListPopup(language, CMacroListPopup::kMacro);
                manager.SetPopup(CMacroManagerDlg::kListPopupSlot, list);
                list->Create(&manager, {0, 0, 300, 300}, CMacroListPopup::kChosenMessage,
                             CMacroManagerDlg::kTreeId);
                list->SetHotItem(4);
                list->invalidate();
                shot("macro_list_popup", *list);
                manager.ClosePopup(CMacroManagerDlg::kInsertPopupSlot);
                manager.ClosePopup(CMacroManagerDlg::kListPopupSlot);
                QApplication::processEvents();
            }
            manager.destroy();
            // The current location is reset so that the select dialog below does not start with
            // the manager's selection.
            CurrentMacroLocation() = MacroLocation::none();

            CMacroSelectDlg select(language, sample.library(), [](int) {});
            select.Create(nullptr);
            // Only Games is opened here, and the location selected is Shooter, level1(0, 0).
            sample.library().ItemAt(MacroLocation::root(0))->folderIsOpen = 1;
            CurrentMacroLocation() = MacroLocation::level1(0, 0);
            select.send(CMacroSelectDlg::kTreeId, 0, ui::kClicked);
            select.invalidate();
            shot("macro_select", select);
            select.destroy();
            CurrentMacroLocation() = MacroLocation::none();

            MacroAction key = MacroAction::key(0xA2, true);
            CActionKeyModifyDlg keyEditor(language, key);
            keyEditor.Create(nullptr);
            shot("macro_key_editor", keyEditor);
            keyEditor.destroy();
            MacroAction delay = MacroAction::delay(15300000);
            CActionTimeModifyDlg delayEditor(language, sample, delay);
            delayEditor.Create(nullptr);
            shot("macro_delay_editor", delayEditor);
            CMacroKeyOrFolderNameDlg macroName(language, CMacroKeyOrFolderNameDlg::Kind::Macro);
            macroName.Create(nullptr);
            shot("macro_new_macro", macroName);
            CMacroKeyOrFolderNameDlg folderName(language, CMacroKeyOrFolderNameDlg::Kind::Folder);
            folderName.Create(nullptr);
            shot("macro_new_folder", folderName);
            CMacroKeyRenameDlg macroRename(language, u"Reload and switch weapon");
            macroRename.Create(nullptr);
            shot("macro_rename", macroRename);

            // The button menu with its submenus, and the profile menu with a profile's submenu.
            {
                const Rect at{10, 10, 600, 600};
                CComboPopup buttonMenu(language);
                buttonMenu.Create(nullptr, at, 0, 0);
                buttonMenu.SetHotItem(2);
                shot("button_menu", buttonMenu);
                const std::pair<ButtonSubmenu, const char*> submenus[] = {
                    {ButtonSubmenu::DpiAction, "button_submenu_dpi_action"},
                    {ButtonSubmenu::Multimedia, "button_submenu_multimedia"},
                    {ButtonSubmenu::Office, "button_submenu_office"},
                    {ButtonSubmenu::WindowManagement, "button_submenu_windows"},
                    {ButtonSubmenu::DpiLock, "button_submenu_dpi_lock"}};
                for (const auto& [which, name] : submenus) {
                    CSubmenuPopup submenu(which, language);
                    submenu.Create(nullptr, at, CSubmenuPopup::ChoiceMessage(which), 0);
                    shot(name, submenu);
                }
                // Only the first three names are filled, from profile slots 0 to 2. The other two
                // entries stay empty Text.
                std::array<Text, 5> names;
                for (int slot = 0; slot < 3; ++slot) {
                    ProfileRecord named;
                    ResetProfile(named, slot, language, 0x3325);
                    names[static_cast<size_t>(slot)] = named.value(kProfileName);
                }
                // The row after kFirstProfileRow is the one passed as hot.
                CComboProfilePopup profileMenu(language.text(10), names,
                                               CComboProfilePopup::kFirstProfileRow + 1,
                                               language.text(200));
                profileMenu.Open(nullptr, QPoint(10, 10), 0);
                shot("profile_menu", profileMenu);
                CProfileRKeyPopup profileSubmenu(language);
                profileSubmenu.Open(nullptr, at, 0);
                shot("profile_submenu", profileSubmenu);
            }

            // The same display is shot twice, first with long texts and then, after SetTexts, with
            // short ones.
            COSDDialog osd;
            osd.Open({u"DPI-3", u"12000", u"1000Hz"});
            shot("osd", osd);
            osd.SetTexts({u"DPI-1", u"800", u"125Hz"});
            shot("osd_short", osd);
        }
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace vexmo

int main(int argc, char** argv) {
    // Exit code 2 marks wrong usage, which keeps it apart from the 1 that Run returns for
    // failures.
    if (argc != 2) {
        std::fprintf(stderr, "usage: dialog_snapshots OUTPUT_DIR\n");
        return 2;
    }
    // Qt's own high-DPI scaling is turned off before QApplication exists, so uiScale is the only
    // scaling applied to the grabbed images.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    // The Qt services object lives through the whole of Run, which Save relies on when it finds a
    // QtWindowHost behind each window.
    vexmo::platform::qt::QtServices services;
    return vexmo::Run(QString::fromLocal8Bit(argv[1]));
}

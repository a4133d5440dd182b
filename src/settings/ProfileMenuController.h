// The profile menu button and what hangs from it: the profile menu, the per-profile submenu,
// switching, and the deferred operations (import, export, rename, delete, add, refused add) that
// the action timer runs once the popups have closed.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Window.h"
#include "settings/FileProblems.h"

namespace vexmo {

class MainWindowLink;
class ProfileMenuHost;

class ProfileMenuController {
public:
    enum Action : uint8_t {
        kImport = 0,
        kExport = 1,
        kRename = 2,
        kDelete = 3,
        kAdd = 4,
        kRefuse = 5
    };

    static constexpr uint32_t kMenuChoice = 1125;
    static constexpr uint32_t kMenuDeactivated = 1126;
    static constexpr uint32_t kSubmenuChoice = 1164;
    static constexpr uint32_t kSubmenuDeactivated = 1165;
    static constexpr uintptr_t kSubmenuTagBase = 2049;  // + slot
    static constexpr int kActionTimer = 60;
    static constexpr int kActionDelayMs = 100;
    static constexpr int kMenuSlot = 9;  // popup slots of the main window
    static constexpr int kSubmenuSlot = 10;
    // Language texts.
    static constexpr int kTitleText = 10;
    static constexpr int kCaptionText = 150;
    static constexpr int kAddText = 200;
    static constexpr int kImportTitle = 142;
    static constexpr int kExportTitle = 143;
    static constexpr int kFiveListedText = 145;
    static constexpr int kCurrentNotDeletedText = 152;
    static constexpr int kImportRefusedText = 410;
    static constexpr int kExportFailedText = 411;
    static constexpr int kConfirmDeleteText = 412;

    ProfileMenuController(MainWindowLink& link, ProfileMenuHost& host);

    // Notices of the profile menu button (3502), the menus' messages (1125, 1126, 1164, 1165).
    void OnMessage(const platform::Message& message);
    // The action timer: runs the chosen operation.
    void OnActionTimer();

    Action pendingAction() const { return action_; }
    int pendingSlot() const { return actionSlot_; }

    // A profile file has just taken the slot (through the menu's import or from vexmoctl):
    // the files are written at once, the window shows it, and when it is the current profile the
    // mouse receives what differs. The files that could not be written.
    SaveReport TakeImported(int slot);

private:
    void OnButton(intptr_t event);
    void OpenMenu();
    void OnMenuChoice(uintptr_t code, int row);
    void OpenSubmenu(int row);
    void OnSubmenuChoice(const platform::Message& message);
    void OnSubmenuDeactivated();
    void SwitchTo(int slot);
    void StartAction(Action action, int slot);
    void CloseMenus();

    void Import(int slot);
    void Export(int slot);
    void Rename(int slot);
    void Delete(int slot);
    void Add();
    // Writes the settings and all profiles (a failure is told and retried by the main window)
    // and redraws, after an import or a change of names or listing.
    SaveReport SaveAndRefresh();
    // The attention dialog over the main window; MainWindowLink::kOk when it was confirmed.
    int Warn(int message);
    void RememberFolder(const std::string& path);

    MainWindowLink& link_;
    ProfileMenuHost& host_;
    bool menuOpenAtLastMove_ = false;
    Action action_ = kImport;
    int actionSlot_ = 0;
    std::string lastFolder_;  // of the last profile file chosen in this run
};

}  // namespace vexmo

// The main window's side of button assignment: a click on a slot opens the button menu beside
// it, pointing at an item opens or closes its submenu, a choice or a dialog's result becomes the
// button's function (stored, uploaded, the left click kept on some button), and the menus close
// by the rules of each.
#pragma once

#include <cstdint>

#include "base/Rect.h"
#include "buttons/ButtonCatalogue.h"
#include "platform/Events.h"

namespace vexmo {

class AssignmentHost;
class MainWindowLink;
struct MacroRecord;

namespace ui {
class CComboButton;
class CWndPopup;
}  // namespace ui

class ButtonAssignmentController {
public:
    ButtonAssignmentController(MainWindowLink& window, AssignmentHost& host)
        : window_(window), host_(host) {}

    // Every message of the slots, the menus and the assignment dialogs (1027..1045, 1057,
    // 1061..1066, 1154..1163); those it does not know are ignored.
    void OnMessage(const platform::Message& message);
    // Closes the button menu and its submenus (the window goes to the tray).
    void CloseMenus();

    ui::CWndPopup* buttonMenu() const;
    ui::CWndPopup* submenu(ButtonSubmenu which) const;

    // Top of the button menu in the main window's client coordinates: below the slot, or moved
    // up so that it stays on a screen whose usable part ends at screenBottom.
    static int MenuTop(const Rect& slot, int windowTop, int screenBottom, double scale);
    // Top of a submenu in client coordinates.
    static int SubmenuTop(ButtonSubmenu which, const Rect& slot, int windowTop, int screenBottom,
                          double scale);

private:
    void OpenButtonMenu(int slotId);
    void OpenSubmenu(ButtonSubmenu which, int slotId);
    void CloseSubmenus();
    void CloseMenu(int popupSlot);
    void ApplyChoice(int slotId, const ButtonFunction& function, int submenuSlot);
    void PrepareDialog(int slotId, uint32_t runMessage);
    void RunShortcutDialog();
    void RunFireKeyDialog();
    void RunMacroDialog();
    void ApplyDialogResult(const ButtonFunction& function);
    // The macro at the current macro location becomes the function of the macro dialog's slot.
    void ApplyMacroResult();
    // Stores the function (and the macro a macro function runs) in the slot's button, then keeps
    // a left click on some button and uploads the buttons or warns.
    void Assign(ui::CComboButton& slot, int slotId, const ButtonFunction& function,
                const MacroRecord* macro = nullptr);
    void MenuDeactivated(int slotId, intptr_t kind);
    void SubmenuDeactivated(ButtonSubmenu which, int slotId, intptr_t kind);
    // The slot's menu is gone: it loses its open look, and the number over the mouse when the
    // pointer is no longer on it.
    void MenuClosedFor(ui::CComboButton& slot);
    bool AnySubmenuOpen() const;
    void Raise(ui::CWndPopup* popup);

    MainWindowLink& window_;
    AssignmentHost& host_;
    int keyDialogTarget_ = 0;    // slot identifier, 0 until a dialog was opened
    int macroDialogTarget_ = 0;  // slot identifier for the macro selection
};

}  // namespace vexmo

// Window messages of button assignment: what the button menu, its submenus and the assignment
// dialogs send the main window, and the popup slots of the main window that hold the menus.
#pragma once

#include <cstdint>

namespace vexmo::assign {

constexpr uint32_t kMenuChoice = 1027;  // button menu: item chosen (lparam the choice record)
constexpr uint32_t kSlotNotice = 1028;  // a slot control: clicked, hover enter, hover leave
constexpr uint32_t kMenuDeactivated = 1029;
constexpr uint32_t kPlainItemHovered = 1033;  // lparam the item's number
constexpr uint32_t kRunShortcutDialog = 1034;
constexpr uint32_t kShortcutChosen = 1035;
constexpr uint32_t kShortcutResult = 1036;  // lparam a ButtonFunction
constexpr uint32_t kRunFireKeyDialog = 1061;
constexpr uint32_t kFireKeyChosen = 1062;
constexpr uint32_t kFireKeyResult = 1063;  // lparam a ButtonFunction
constexpr uint32_t kRunMacroDialog = 1064;
constexpr uint32_t kMacroChosen = 1065;
constexpr uint32_t kMacroResult = 1066;  // the macro is the current macro location

// The main window's popup slots of the button menu and its submenus.
constexpr int kMenuSlot = 0;
constexpr int kFirstSubmenuSlot = 1;  // + ButtonSubmenu

}  // namespace vexmo::assign

/*
 * Shows one of the five submenus from the catalogue and assigns the chosen item's function. The
 * per-submenu constants sit in one table indexed by the ButtonSubmenu value, and the static
 * accessors only read that table. Choosing an item looks it up again by id and hands
 * SubmenuFunction's name and code to ChooseCurrent.
 */
#include "buttons/CSubmenuPopup.h"

#include "buttons/CComboPopup.h"

namespace vexmo {

namespace {

// The open messages must match CComboPopup::HoverMessage for the items that open each submenu.
struct SubmenuFacts {
    const char* className;
    int kind;
    uint32_t openMessage;
    uint32_t choiceMessage;
    int belowSlot;
    int belowMovedMenu;
};

// In ButtonSubmenu order.
constexpr SubmenuFacts kFacts[] = {
    {"CDPIPopup", 2, 1040, 1041, 102, 118},      {"CMultimediaPopup", 3, 1043, 1044, 213, 89},
    {"COfficePopup", 12, 1160, 1161, 235, 110},  {"CWindowsManagePopup", 11, 1157, 1158, 257, 176},
    {"CDPILockPopup", 10, 1154, 1155, 296, 118},
};

const SubmenuFacts& Facts(ButtonSubmenu submenu) {
    return kFacts[static_cast<size_t>(submenu)];
}

}  // namespace

CSubmenuPopup::CSubmenuPopup(ButtonSubmenu submenu, const LanguageTable& language)
    : ui::CWndPopup(Facts(submenu).kind), submenu_(submenu), language_(language) {
    setName(Facts(submenu).className);
    LoadMenuItemImages(*this);
}

int CSubmenuPopup::Kind(ButtonSubmenu submenu) {
    return Facts(submenu).kind;
}
uint32_t CSubmenuPopup::ChoiceMessage(ButtonSubmenu submenu) {
    return Facts(submenu).choiceMessage;
}
uint32_t CSubmenuPopup::OpenMessage(ButtonSubmenu submenu) {
    return Facts(submenu).openMessage;
}
int CSubmenuPopup::BelowSlot(ButtonSubmenu submenu) {
    return Facts(submenu).belowSlot;
}
int CSubmenuPopup::BelowMovedMenu(ButtonSubmenu submenu) {
    return Facts(submenu).belowMovedMenu;
}

void CSubmenuPopup::BuildItems() {
    for (const SubmenuItem& item : SubmenuItems(submenu_)) {
        // Submenu items never open a further submenu.
        AddItem(ItemText(item, language_), item.itemId, false);
    }
}

bool CSubmenuPopup::OnChoose(const QPoint& point) {
    const int index = StandardChosenIndex(point);
    if (index < 0) return false;
    const int itemId = items()[index].itemId;
    for (const SubmenuItem& item : SubmenuItems(submenu_)) {
        // An id with no catalogue item assigns nothing.
        if (item.itemId != itemId) continue;
        const ButtonFunction function = SubmenuFunction(submenu_, item, language_);
        ChooseCurrent(function.name, function.code);
        break;
    }
    return false;
}

}  // namespace vexmo

/*
 * Builds the button menu from the catalogue's fifteen items and turns pointer events into messages
 * to the owner. Hover sends each item's message with the owner's control id and the item id, so
 * the owner can open or close a submenu. Releasing on an item either assigns its function through
 * ChooseCurrent or asks the owner to open one of the three assignment dialogs, passing the control
 * id as the slot.
 */
#include "buttons/CComboPopup.h"

#include "buttons/AssignmentMessages.h"
#include "buttons/ButtonCatalogue.h"

namespace vexmo {

namespace {

// Linear search by the item id shown in the menu; nullptr when no catalogue item has that id.
const ButtonMenuItem* MenuItem(int itemId) {
    for (const ButtonMenuItem& item : ButtonMenuItems()) {
        if (item.itemId == itemId) return &item;
    }
    return nullptr;
}

}  // namespace

void LoadMenuItemImages(ui::CWndPopup& popup) {
    popup.LoadItemImages("skins/menu_nr.png", "skins/menu_ov.png", "skins/menusub_nr.png",
                         "skins/menusub_ov.png");
}

CComboPopup::CComboPopup(const LanguageTable& language)
    : ui::CWndPopup(kKind), language_(language) {
    setName("CComboPopup");
    LoadMenuItemImages(*this);
}

// The five submenu ids must give the same messages as the open messages in CSubmenuPopup's table.
// Every other item, the dialog items included, gives the plain hover message.
uint32_t CComboPopup::HoverMessage(int itemId) {
    switch (itemId) {
        case 6:
            return 1040;  // DPI action
        case 11:
            return 1043;  // multimedia
        case 12:
            return 1160;  // office
        case 13:
            return 1157;  // window management
        case 14:
            return 1154;  // DPI lock
        default:
            return assign::kPlainItemHovered;
    }
}

void CComboPopup::BuildItems() {
    for (const ButtonMenuItem& item : ButtonMenuItems()) {
        // The third argument marks the items that open a submenu.
        AddItem(ItemText(item, language_), item.itemId, item.hasSubmenu());
    }
}

bool CComboPopup::OnHover(const QPoint& point) {
    if (!StandardHover(point)) return false;
    if (hotItem() >= 0) {
        const int itemId = items()[hotItem()].itemId;
        SendToOwner(HoverMessage(itemId), static_cast<uintptr_t>(ownerControlId()), itemId);
    }
    return true;
}

bool CComboPopup::OnPress(const QPoint& point) {
    // Only a press inside the hot item's rectangle counts.
    if (hotItem() < 0 || !items()[hotItem()].rect.contains(point.x(), point.y())) return false;
    // A press on a mouse-button item keeps an open submenu in front.
    const int itemId = items()[hotItem()].itemId;
    if (itemId >= 1 && itemId <= 4) SendToOwner(assign::kMenuChoice, 0, 0);
    return false;
}

bool CComboPopup::OnChoose(const QPoint& point) {
    const int index = StandardChosenIndex(point);
    if (index < 0) return false;
    // The shown item is looked up again in the catalogue to learn its target; an id the catalogue
    // lacks does nothing.
    const ButtonMenuItem* item = MenuItem(items()[index].itemId);
    if (item == nullptr) return false;
    const auto slot = static_cast<uintptr_t>(ownerControlId());
    if (const auto function = MenuFunction(*item, language_)) {
        ChooseCurrent(function->name, function->code);
    } else if (const auto* dialog = std::get_if<AssignmentDialog>(&item->target)) {
        switch (*dialog) {
            case AssignmentDialog::FireKey:
                SendToOwner(assign::kFireKeyChosen, slot, 0);
                break;
            case AssignmentDialog::MacroSelection:
                SendToOwner(assign::kMacroChosen, slot, 0);
                break;
            case AssignmentDialog::Shortcut:
                SendToOwner(assign::kShortcutChosen, slot, 0);
                break;
        }
    }
    // Items with a submenu opened it on hover: releasing on them does nothing.
    return false;
}

}  // namespace vexmo

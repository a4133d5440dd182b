/*
 * Fills a standard popup with four rows of text from the language table. A chosen row becomes a
 * choice whose first value is that row's zero-based operation.
 */
#include "settings/CProfileRKeyPopup.h"

namespace vexmo {

CProfileRKeyPopup::CProfileRKeyPopup(const LanguageTable& language)
    : ui::CWndPopup(kKind), language_(language) {
    setName("CProfileRKeyPopup");
    LoadItemImages("skins/menu_nr.png", "skins/menu_ov.png", "skins/menusub_nr.png",
                   "skins/menusub_ov.png");
}

bool CProfileRKeyPopup::Open(platform::Window* owner, const Rect& screenBound, int ownerControlId) {
    return Create(owner, screenBound, kChoiceMessage, ownerControlId);
}

void CProfileRKeyPopup::BuildItems() {
    // Row k gets language text 90 + k - 1 and item id k; for example, row 3 gets text 92.
    for (int row = 1; row <= kRows; ++row)
        AddItem(language_.text(kFirstText + row - 1), row, false);
}

bool CProfileRKeyPopup::OnChoose(const QPoint& point) {
    const int index = StandardChosenIndex(point);
    // A point on no item makes no choice.
    if (index < 0) return false;
    const ui::PopupItem& item = items()[static_cast<size_t>(index)];
    // The operation is the item id minus one, so item id 3 gives operation 2.
    ChooseCurrent(item.text, {static_cast<uint8_t>(item.itemId - 1), 0, 0});
    return true;
}

}  // namespace vexmo

/*
 * Builds the insert menu from kTexts, one item per action code. A chosen row's index is that code,
 * because the items are added in the order of the codes.
 */
#include "macros/CComboActionInsertPopup.h"

namespace vexmo {

namespace {
constexpr int kTexts[] = {20, 21, 22, 205, 206};  // in the order of the codes
}  // namespace

CComboActionInsertPopup::CComboActionInsertPopup(const LanguageTable& language)
    : CWndPopup(kKind), language_(language) {}

void CComboActionInsertPopup::BuildItems() {
    LoadItemImages("skins/menu_nr.png", "skins/menu_ov.png", "skins/menusub_nr.png",
                   "skins/menusub_ov.png");
    SetDesignWidth(kDesignWidth);
    for (int code = 0; code < static_cast<int>(std::size(kTexts)); ++code)
        AddItem(language_.text(kTexts[code]), code + 1, false);
}

bool CComboActionInsertPopup::OnChoose(const QPoint& point) {
    const int index = StandardChosenIndex(point);
    if (index < 0) return false;
    // The row index is sent as the first code byte, and the other two bytes are zero.
    ChooseCurrent(items()[index].text, {static_cast<uint8_t>(index), 0, 0});
    return false;
}

}  // namespace vexmo

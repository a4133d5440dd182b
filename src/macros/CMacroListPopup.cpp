/*
 * Builds the tree's context menu from the kEntries table, keeping only the entries for what was
 * right-clicked. commands_ grows in step with the items, so a chosen row's index maps back to its
 * command.
 */
#include "macros/CMacroListPopup.h"

namespace vexmo {

namespace {
// text is a language table id. The three flags say whether the entry appears on empty space, on a
// macro, or on a folder.
struct Entry {
    int text;
    int command;
    bool onNothing, onMacro, onFolder;
};
constexpr Entry kEntries[] = {
    {245, CMacroListPopup::kNewMacro, true, true, true},
    {246, CMacroListPopup::kNewFolder, true, true, true},
    {247, CMacroListPopup::kExportOne, false, true, false},
    {248, CMacroListPopup::kImportOne, true, true, true},
    {249, CMacroListPopup::kRename, false, true, true},
    {250, CMacroListPopup::kDelete, false, true, true},
    {251, CMacroListPopup::kImportAll, true, true, true},
    {252, CMacroListPopup::kExportAll, true, true, true},
};
}  // namespace

CMacroListPopup::CMacroListPopup(const LanguageTable& language, Clicked clicked)
    : CWndPopup(kKind), language_(language), clicked_(clicked) {}

void CMacroListPopup::BuildItems() {
    LoadItemImages("skins/menu_nr.png", "skins/menu_ov.png", "skins/menusub_nr.png",
                   "skins/menusub_ov.png");
    for (const Entry& entry : kEntries) {
        // For example, on a folder every entry except kExportOne is shown, giving 7 items in which
        // row 2 is kImportOne. On empty space there are 5 items: new macro, new folder, import
        // one, import all and export all.
        const bool shown = clicked_ == kMacro    ? entry.onMacro
                           : clicked_ == kFolder ? entry.onFolder
                                                 : entry.onNothing;
        if (!shown) continue;
        commands_.push_back(entry.command);
        // The item id is the command plus one, so the ids start at 1.
        AddItem(language_.text(entry.text), entry.command + 1, false);
    }
}

bool CMacroListPopup::OnChoose(const QPoint& point) {
    const int index = StandardChosenIndex(point);
    if (index < 0) return false;
    // The row index is turned back into a command through commands_, because hidden entries make
    // the row number differ from the command number.
    ChooseCurrent(items()[index].text, {static_cast<uint8_t>(commands_[index]), 0, 0});
    return false;
}

}  // namespace vexmo

/*
 * Adapts the library to the tree view: each row number maps to a library location, and the
 * selection lives in the shared current location, so other code sees it at once.
 */
#include "macros/MacroTreeRows.h"

namespace vexmo {

ui::MacroTreeView::Row MacroTreeRows::RowAt(int row) const {
    const MacroLocation location = library_.RowToLocation(row);
    const MacroItem* item = library_.ItemAt(location);
    // A row with no item behind it shows as an empty Row.
    if (item == nullptr) return {};
    return {location.stage, item->name, item->isFolder == 1, item->isOpenFolder()};
}

void MacroTreeRows::SelectRow(int row) {
    // A negative row clears the current location.
    current_ = row < 0 ? MacroLocation::none() : library_.RowToLocation(row);
}

void MacroTreeRows::ToggleOpen(int row) {
    MacroItem* item = library_.ItemAt(library_.RowToLocation(row));
    if (item != nullptr) item->folderIsOpen = item->folderIsOpen == 1 ? 0 : 1;
}

}  // namespace vexmo

// The macro library as the tree list shows it: the visible rows of the library, the current macro
// location as the selected row, and the folders' open flags.
#pragma once

#include "macros/MacroLibrary.h"
#include "ui/MacroTreeView.h"

namespace vexmo {

class MacroTreeRows : public ui::MacroTreeView {
public:
    MacroTreeRows(MacroLibrary& library, MacroLocation& current)
        : library_(library), current_(current) {}

    int RowCount() const override { return library_.VisibleRowCount(); }
    Row RowAt(int row) const override;
    int SelectedRow() const override { return library_.LocationToRow(current_); }
    void SelectRow(int row) override;
    void ToggleOpen(int row) override;

private:
    MacroLibrary& library_;
    MacroLocation& current_;
};

}  // namespace vexmo

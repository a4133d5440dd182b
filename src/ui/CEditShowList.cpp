/*
 * A list control that shows the rows of a MacroTreeView it does not own, which may be null. Rows
 * are drawn from first_ downwards, indented by their level, with an open or closed icon for
 * folders and the selected row highlighted. A left press selects the row under the pointer and
 * toggles a folder when the press lands in its icon zone. A double click toggles and sends
 * DoubleClicked. A right release selects and sends RightClicked with a pointer to the click point.
 * EnsureSelectedVisible moves first_ so the selection stays in view.
 */
#include "ui/CEditShowList.h"

#include "ui/ListRows.h"
#include "ui/UiText.h"

namespace vexmo::ui {

CEditShowList::CEditShowList(platform::Window* parent, const Rect& rect, MacroTreeView* tree,
                             bool visible, bool shown, bool disabled)
    : CControlBase(parent, kId, rect, Text(), visible, shown, disabled, true), tree_(tree) {}

void CEditShowList::LoadFolderImages(const std::string& open, const std::string& closed) {
    open_ = LoadSkinImage(open);
    closed_ = LoadSkinImage(closed);
}

int CEditShowList::VisibleRows() const {
    return VisibleRowsFor(rect().height());
}

int CEditShowList::RowAtY(int y) const {
    // With top 100, a row height of 20, y 145 and first_ 3: 45 / 20 is 2, so row 5.
    return (y - rect().top) / RowHeight() + first_;
}

void CEditShowList::EnsureSelectedVisible() {
    if (tree_ == nullptr) return;
    const int selected = tree_->SelectedRow();
    // With no selection, first_ itself is passed as the row to keep in view.
    first_ = selected < 0 ? FirstVisibleFor(first_, first_, VisibleRows(), tree_->RowCount())
                          : FirstVisibleFor(selected, first_, VisibleRows(), tree_->RowCount());
}

void CEditShowList::Draw(QPainter& painter, const QRect& dirty) {
    const QRect area = qrect();
    // The dirty area is filled even when no tree is attached.
    painter.fillRect(dirty, ToQColor(kListBackground));
    if (tree_ == nullptr) return;
    painter.save();
    // The clip stops icons and text from spilling outside the control.
    painter.setClipRect(area, Qt::IntersectClip);
    const double s = Env().uiScale;
    const int rowHeight = RowHeight();
    const int iconWidth = static_cast<int>(closed_.width() * s);
    const int iconHeight = static_cast<int>(closed_.height() * s);
    const int count = tree_->RowCount();
    const int selected = tree_->SelectedRow();
    // Rows stop at the end of the tree or at the bottom edge, whichever comes first.
    for (int row = first_, y = rect().top; row < count && y < rect().bottom;
         ++row, y += rowHeight) {
        const QRect line(rect().left, y, rect().width(), rowHeight);
        if (!line.intersects(dirty)) continue;  // only the rows being repainted
        const MacroTreeView::Row item = tree_->RowAt(row);
        if (row == selected) painter.fillRect(line, ToQColor(kListSelected));
        // Indent is level times (icon width + 3) times UiScale: level 2, icon width 16 and UiScale
        // 1 give 38 pixels.
        int x = rect().left + static_cast<int>(item.level * (closed_.width() + 3) * s);
        if (item.isFolder) {
            (item.isOpen ? open_ : closed_)
                .draw(painter, QRect(x, y + (rowHeight - iconHeight) / 2, iconWidth, iconHeight));
            x += iconWidth + static_cast<int>(3 * s);
        }
        // The text runs to the right edge and is cut with an ellipsis.
        DrawText(painter, font_, item.name, QRect(x, y, rect().right - x, rowHeight),
                 row == selected ? kListSelectedText : kListText,
                 kTextLeft | kTextVCenter | kTextSingleLine | kTextWordEllipsis);
    }
    painter.restore();
}

int CEditShowList::SelectAt(int y) {
    const int row = RowAtY(y);
    // A point below the last row clears the selection and returns -1.
    if (row < tree_->RowCount()) {
        tree_->SelectRow(row);
        return row;
    }
    tree_->SelectRow(-1);
    return -1;
}

bool CEditShowList::OnLButtonDown(unsigned, int x, int y) {
    if (disabled() || tree_ == nullptr || !rect().contains(x, y)) return false;
    // The state is set directly, so unlike StandardDown no Pressed notification is sent.
    state_ = kStatePressed;
    const int row = SelectAt(y);
    if (row >= 0) {
        const MacroTreeView::Row item = tree_->RowAt(row);
        const double iconWidth = closed_.width() * Env().uiScale;
        // The toggle zone grows with depth: at level 1, icon width 16 and UiScale 1, presses less
        // than 32 pixels from the left edge toggle.
        if (item.isFolder && x - rect().left < iconWidth * (item.level + 1)) tree_->ToggleOpen(row);
    }
    // Returns true on every press inside, so the control is repainted.
    return true;
}

bool CEditShowList::OnLButtonUp(unsigned, int x, int y) {
    // The release follows the shared rule, with Clicked for a release inside.
    return StandardUp(x, y);
}

bool CEditShowList::OnLButtonDblClk(unsigned, int x, int y) {
    if (disabled() || tree_ == nullptr || !rect().contains(x, y)) return false;
    const int row = RowAtY(y);
    // A double click below the last row does nothing.
    if (row >= tree_->RowCount()) return false;
    tree_->ToggleOpen(row);
    NotifyEvent(kDoubleClicked);
    return true;
}

bool CEditShowList::OnRButtonUp(unsigned, int x, int y) {
    if (disabled() || tree_ == nullptr || !rect().contains(x, y)) return false;
    SelectAt(y);
    // The point is kept in a member whose address goes in wparam; Notify is synchronous, so the
    // handler reads it during the call.
    rightClick_ = QPoint(x, y);
    Notify(static_cast<uint32_t>(id()), reinterpret_cast<uintptr_t>(&rightClick_), kRightClicked);
    return true;
}

void CEditShowList::ReleaseImages() {
    open_.release();
    closed_.release();
}

}  // namespace vexmo::ui

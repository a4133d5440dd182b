/*
 * Implements the macro action list. The owner hands in a row source it keeps owning, and Draw asks
 * it for each visible row's icon kind and text. Painting starts at first_ and stops when the rows
 * or the control's height run out. A left press turns the pointer's row into the selection, and a
 * double click is reported as kDoubleClicked. Scrolling is only first_, moved by SetFirstVisible
 * or EnsureSelectedVisible.
 */
#include "ui/CImageShowList.h"

#include "ui/ListRows.h"
#include "ui/UiText.h"

namespace vexmo::ui {

CImageShowList::CImageShowList(platform::Window* parent, const Rect& rect, bool visible, bool shown,
                               bool disabled)
    : CControlBase(parent, kId, rect, Text(), visible, shown, disabled, true) {}

void CImageShowList::LoadIcons(const std::string& time, const std::string& up,
                               const std::string& down) {
    time_ = LoadSkinImage(time);
    up_ = LoadSkinImage(up);
    down_ = LoadSkinImage(down);
}

int CImageShowList::VisibleRows() const {
    return VisibleRowsFor(rect().height());
}

int CImageShowList::RowCount() const {
    return rows_ == nullptr ? 0 : rows_->RowCount();
}

void CImageShowList::EnsureSelectedVisible() {
    // With no selection (-1), the current first row is passed in place of a row to show.
    first_ = FirstVisibleFor(selected_ < 0 ? first_ : selected_, first_, VisibleRows(), RowCount());
}

void CImageShowList::Draw(QPainter& painter, const QRect& dirty) {
    painter.fillRect(dirty, ToQColor(kListBackground));
    if (rows_ == nullptr) return;
    painter.save();
    // Clips to the control so a partly visible last row does not spill below it.
    painter.setClipRect(qrect(), Qt::IntersectClip);
    const double s = Env().uiScale;
    const int rowHeight = RowHeight();
    const int count = RowCount();
    for (int row = first_, y = rect().top; row < count && y < rect().bottom;
         ++row, y += rowHeight) {
        const QRect line(rect().left, y, rect().width(), rowHeight);
        if (!line.intersects(dirty)) continue;  // only the rows being repainted
        const ActionRowsView::Row content = rows_->RowAt(row);
        if (row == selected_) painter.fillRect(line, ToQColor(kListSelected));
        // Any icon kind other than Time or Up draws the down icon.
        const SkinImage& icon = content.icon == ActionRowsView::Icon::Time ? time_
                                : content.icon == ActionRowsView::Icon::Up ? up_
                                                                           : down_;
        const QSize iconSize(static_cast<int>(icon.width() * s),
                             static_cast<int>(icon.height() * s));
        const int x = rect().left + static_cast<int>(3 * s);
        // Icons are scaled by UiScale and centred vertically; for example, row height 20 and an
        // 8-pixel icon at scale 2 give a 16-pixel icon placed 2 pixels down.
        icon.draw(painter, QRect(QPoint(x, y + (rowHeight - iconSize.height()) / 2), iconSize));
        const int textLeft = x + iconSize.width() + static_cast<int>(4 * s);
        DrawText(painter, font_, content.text,
                 QRect(textLeft, y, rect().right - textLeft, rowHeight),
                 row == selected_ ? kListSelectedText : kListText,
                 kTextLeft | kTextVCenter | kTextSingleLine | kTextWordEllipsis);
    }
    painter.restore();
}

bool CImageShowList::OnLButtonDown(unsigned, int x, int y) {
    if (disabled() || !rect().contains(x, y)) return false;
    state_ = kStatePressed;
    // Example: top 100, row height 20, y 145 and first row 3 give row 2 + 3 = 5. A row past the
    // last one leaves the selection unchanged.
    const int row = (y - rect().top) / RowHeight() + first_;
    if (row >= RowCount()) return false;
    selected_ = row;
    return true;
}

bool CImageShowList::OnLButtonDblClk(unsigned, int x, int y) {
    if (disabled() || !rect().contains(x, y)) return false;
    NotifyEvent(kDoubleClicked);
    // The double click is reported to the parent, yet the event is returned as not handled.
    return false;
}

void CImageShowList::ReleaseImages() {
    time_.release();
    up_.release();
    down_.release();
}

}  // namespace vexmo::ui

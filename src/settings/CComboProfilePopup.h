// The profile menu: a title row, the names of the five list positions (empty past the listed
// count) with the current profile marked, and a last row that adds a profile. A click on a named
// row or the last row sends 1125 (2, row); a right-click on a named row sends 1125 (11, row).
#pragma once

#include <array>

#include "base/Text.h"
#include "ui/CWndPopup.h"
#include "ui/SkinImage.h"

namespace vexmo {

class CComboProfilePopup : public ui::CWndPopup {
public:
    static constexpr int kKind = 7;
    static constexpr uint32_t kChoiceMessage = 1125;
    static constexpr uintptr_t kClickCode = 2;
    static constexpr uintptr_t kRightClickCode = 11;
    static constexpr int kDesignWidth = 230;
    static constexpr int kDesignHeight = 177;
    static constexpr int kRowHeight = 25;
    static constexpr int kRows = 7;
    static constexpr int kTitleRow = 1;
    static constexpr int kFirstProfileRow = 2;
    static constexpr int kAddRow = 7;

    // names: the texts of rows 2 to 6 (empty for an unlisted position); currentRow: the row of
    // the current profile (0 for none).
    CComboProfilePopup(Text title, std::array<Text, 5> names, int currentRow, Text addText);

    // Creates the menu with its top-left at the screen point, reporting to owner.
    bool Open(platform::Window* owner, const QPoint& topLeft, int ownerControlId);

    // Row (1..7) at a client point, 0 for none; the client rectangle of a row.
    int RowAt(const QPoint& point) const;
    static QRect RowRect(int row);
    const Text& RowText(int row) const;
    int hotRow() const { return hotRow_; }
    int currentRow() const { return currentRow_; }

protected:
    void DrawItems(QPainter& painter, const QRect& client) override;
    bool OnHover(const QPoint& point) override;
    bool OnChoose(const QPoint& point) override;
    bool OnRightClick(const QPoint& point) override;

private:
    std::array<Text, kRows> texts_;
    int currentRow_;
    int hotRow_ = 0;
    ui::SkinImage title_;
};

}  // namespace vexmo

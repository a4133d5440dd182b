// The actions of one macro as a list (always identifier 2020): one row per action with a time,
// up or down icon and its text, the selected row filled in the accent colour. Its owner describes
// the rows.
#pragma once

#include "ui/ActionRowsView.h"
#include "ui/CControlBase.h"
#include "ui/SkinImage.h"

namespace vexmo::ui {

class CImageShowList : public CControlBase {
public:
    static constexpr int kId = 2020;
    CImageShowList(platform::Window* parent, const Rect& rect, bool visible, bool shown,
                   bool disabled);

    void LoadIcons(const std::string& time, const std::string& up, const std::string& down);
    // The rows to show (null for none); the list does not own them.
    void SetRows(const ActionRowsView* rows) { rows_ = rows; }
    const ActionRowsView* rows() const { return rows_; }
    int selected() const { return selected_; }
    void SetSelected(int row) { selected_ = row; }
    int firstVisible() const { return first_; }
    void SetFirstVisible(int row) { first_ = std::max(0, row); }
    int VisibleRows() const;
    int RowCount() const;
    void EnsureSelectedVisible();

    void Draw(QPainter& painter, const QRect& area) override;
    bool OnMouseMove(unsigned flags, int x, int y) override { return TrackHover(flags, x, y); }
    bool OnLButtonDown(unsigned flags, int x, int y) override;
    bool OnLButtonUp(unsigned flags, int x, int y) override { return StandardUp(x, y); }
    bool OnLButtonDblClk(unsigned flags, int x, int y) override;
    void ReleaseImages() override;

private:
    const ActionRowsView* rows_ = nullptr;
    SkinImage time_;
    SkinImage up_;
    SkinImage down_;
    int selected_ = -1;
    int first_ = 0;
};

}  // namespace vexmo::ui

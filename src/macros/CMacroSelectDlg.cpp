/*
 * Shows the macro library as a scrollable tree and lets the user pick one macro from it. The tree
 * rows and this dialog share the process-wide CurrentMacroLocation: clicking a row changes it, and
 * Confirm reads it. On OK, Confirm checks that the location names a used item that is not a folder
 * and has a macro, then tells the owner and finishes. The wheel, the scroll bar and tree clicks
 * all move the tree's first visible row, and UpdateTreeBar then copies that row and the row count
 * back into the bar.
 */
#include "macros/CMacroSelectDlg.h"

#include <algorithm>
#include <cstdlib>

#include "macros/CurrentMacroLocation.h"
#include "ui/CEditShowList.h"
#include "ui/CVScrollBar.h"
#include "ui/UiText.h"

namespace vexmo {

namespace {
constexpr Colour kTitleColour = 0xB4B4B4;
constexpr Colour kListFrameColour = 0x949494;
constexpr int kTitleText = 191;
constexpr int kOkText = 4;
}  // namespace

CMacroSelectDlg::CMacroSelectDlg(const LanguageTable& language, MacroLibrary& library,
                                 std::function<void(int)> warn)
    : ui::CFramedDlg("CMacroSelectDlg", kDesignWidth, kDesignHeight),
      language_(language),
      library_(library),
      warn_(std::move(warn)),
      rows_(library, CurrentMacroLocation()) {
    CloseWithProgram();
}

bool CMacroSelectDlg::OnInitDialog() {
    // Always a fresh start: every folder closed, nothing chosen.
    library_.CollapseAllFolders();
    // With the location cleared, the tree opens with nothing selected, so OK only warns until the
    // user picks a row.
    CurrentMacroLocation() = MacroLocation::none();
    const bool ok = ui::CFramedDlg::OnInitDialog();
    UpdateTreeBar();
    return ok;
}

void CMacroSelectDlg::CreateControls(const Rect&) {
    SetFrame(ui::LoadSkinBitmap("skins/Frame_Macro_Manager.bmp"));
    AddText(kTitleId, Design(24, 35, 124, 52), language_.text(kTitleText), kTitleColour,
            ui::kTextLeft);
    AddCloseButton(Design(505, 3, 520, 18));
    AddTextButton(kOkId, Design(232, 333, 297, 356), language_.text(kOkText));
    tree_ = AddControl(0, std::make_unique<ui::CEditShowList>(this, Design(25, 54, 488, 323),
                                                              &rows_, true, true, false));
    tree_->LoadFolderImages("skins/foldr_open.png", "skins/foldr_close.png");
    treeBar_ =
        AddControl(0, std::make_unique<ui::CVScrollBar>(this, kTreeBarId, Design(489, 53, 507, 324),
                                                        Text(), true, true, false));
}

void CMacroSelectDlg::DrawContent(QPainter& painter) {
    painter.save();
    painter.setPen(ui::ToQColor(kListFrameColour));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(ui::ToQRect(Design(24, 53, 489, 324)).adjusted(0, 0, -1, -1));
    painter.restore();
}

void CMacroSelectDlg::OnControl(int id, uintptr_t wparam, intptr_t event) {
    switch (id) {
        case kTreeId:
            // A single or right click repaints only the tree, while a double click repaints the
            // whole dialog.
            if (event == ui::kClicked || event == ui::kRightClicked) {
                ShowTreeSelection();
                invalidate(tree_->qrect());
            } else if (event == ui::kDoubleClicked) {
                ShowTreeSelection();
                invalidate();
            }
            return;
        case kTreeBarId:
            OnScrollBar(wparam, event);
            return;
        case kOkId:
            if (event == ui::kClicked) Confirm();
            return;
        default:
            return;
    }
}

void CMacroSelectDlg::Confirm() {
    const MacroItem* item = library_.ItemAt(CurrentMacroLocation());
    // Folders, unused slots and items without a macro all count as no choice, so the dialog warns
    // and stays open.
    if (item == nullptr || !item->isUsed() || item->isFolder == 1 || item->macro == nullptr) {
        if (warn_) warn_(kTextNoMacro);
        return;
    }
    // The owner reads the choice from CurrentMacroLocation, which is left set after the dialog
    // closes.
    if (owner() != nullptr) owner()->send(kChosenMessage, kOkId, 0);
    Finish(kOk);
}

void CMacroSelectDlg::onMouse(const platform::MouseEvent& event) {
    if (event.action == platform::MouseAction::Wheel) {
        // A positive step count scrolls up one row per notch, so wheelSteps 3 makes three
        // Scroll(-1) calls, and zero steps never enters the loop.
        const int delta = event.wheelSteps > 0 ? -1 : event.wheelSteps < 0 ? 1 : 0;
        for (int notch = std::abs(event.wheelSteps); notch > 0 && delta != 0; --notch)
            Scroll(delta);
        return;
    }
    ui::CFramedDlg::onMouse(event);
}

void CMacroSelectDlg::ShowTreeSelection() {
    const int selected = rows_.SelectedRow();
    // A selection above the view becomes the top row, and in any other case the list scrolls the
    // minimum needed to show it.
    if (selected >= 0 && selected < tree_->firstVisible()) {
        tree_->SetFirstVisible(selected);
    } else {
        tree_->EnsureSelectedVisible();
    }
    // Closing a folder may leave the list scrolled past its end.
    const int last = std::max(0, rows_.RowCount() - tree_->VisibleRows());
    if (tree_->firstVisible() > last) tree_->SetFirstVisible(last);
    UpdateTreeBar();
}

void CMacroSelectDlg::UpdateTreeBar() {
    // Returns early when called before CreateControls has made the controls.
    if (treeBar_ == nullptr || tree_ == nullptr) return;
    treeBar_->SetScrollInfo(tree_->firstVisible(), tree_->VisibleRows(), rows_.RowCount());
    invalidate(treeBar_->qrect());
}

void CMacroSelectDlg::Scroll(int delta) {
    const int last = std::max(0, rows_.RowCount() - tree_->VisibleRows());
    // The clamp keeps a page step from moving past the first or last full page.
    tree_->SetFirstVisible(std::clamp(tree_->firstVisible() + delta, 0, last));
    UpdateTreeBar();
    invalidate(tree_->qrect());
}

void CMacroSelectDlg::OnScrollBar(uintptr_t part, intptr_t event) {
    // A page moves one row less than fits, so one row stays in view, and it is at least 1 so that
    // a one-row view still moves. With 8 visible rows a page is 7.
    const int page = std::max(1, tree_->VisibleRows() - 1);
    if (event == ui::kPressed) {
        switch (part) {
            case ui::CVScrollBar::kUpArrow:
                Scroll(-1);
                break;
            case ui::CVScrollBar::kDownArrow:
                Scroll(1);
                break;
            case ui::CVScrollBar::kPageUp:
                Scroll(-page);
                break;
            case ui::CVScrollBar::kPageDown:
                Scroll(page);
                break;
            default:
                break;
        }
    } else if (event == ui::kValueChanged) {
        // The thumb's position is used directly as the first row, and the bar is not updated again
        // because it already shows that position.
        tree_->SetFirstVisible(treeBar_->position());
        invalidate(tree_->qrect());
    } else if (event == ui::kClicked) {
        invalidate(treeBar_->qrect());
    }
}

}  // namespace vexmo

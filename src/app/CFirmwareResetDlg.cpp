/*
 * Lays out the factory-reset confirmation on the common frame: a wrapped message and OK and Cancel
 * buttons, whose clicks end the modal run with kOk or kCancel.
 */
#include "app/CFirmwareResetDlg.h"

#include "ui/UiText.h"

namespace vexmo {

CFirmwareResetDlg::CFirmwareResetDlg(const LanguageTable& language)
    : ui::CFramedDlg("CFirmwareResetDlg", kDesignWidth, kDesignHeight), language_(language) {}

CFirmwareResetDlg::~CFirmwareResetDlg() = default;

void CFirmwareResetDlg::CreateControls(const Rect&) {
    SetFrame(ui::LoadSkinBitmap("skins/Frame_common.bmp"));
    AddCloseButton(Design(405, 4, 420, 19));
    // A margin on each side keeps a wrapped message off the frame.
    AddText(kMessageId, Design(12, 60, 417, 108), language_.text(140), 0xB4B4B4,
            ui::kTextCenter | ui::kTextVCenter | ui::kTextWordBreak);
    AddTextButton(kOkId, Design(260, 110, 329, 130), language_.text(4));
    AddTextButton(kCancelId, Design(350, 110, 419, 130), language_.text(5));
}

// Non-click events are dropped first. The two ids differ, so at most one Finish runs.
void CFirmwareResetDlg::OnControl(int id, uintptr_t, intptr_t event) {
    if (event != ui::kClicked) return;
    if (id == kOkId) Finish(kOk);
    if (id == kCancelId) Finish(kCancel);
}

}  // namespace vexmo

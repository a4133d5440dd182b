/*
 * Implements the warning dialog's controls and how it ends. Modal use goes through the base
 * class's run. ShowModeless creates the window once and keeps it topmost. Finish stores the result
 * and closes the dialog; for a modeless dialog it also posts a private message, whose handler
 * removes the window after the ending click has been handled.
 */
#include "app/CAttentionDlg.h"

#include "ui/UiText.h"

namespace vexmo {

namespace {
// Posted to itself by a modeless dialog that has ended: its window goes once the click that
// ended it has been handled.
constexpr uint32_t kReleaseWindowMessage = 0x7F01;
constexpr Colour kCaptionColour = makeColour(82, 146, 254);
constexpr Colour kMessageColour = 0xB4B4B4;
}  // namespace

CAttentionDlg::CAttentionDlg(const LanguageTable& language, Text caption, Text message,
                             platform::Window* owner)
    : ui::CFramedDlg("CAttentionDlg", kDesignWidth, kDesignHeight),
      language_(language),
      caption_(std::move(caption)),
      message_(std::move(message)),
      owner_(owner) {}

CAttentionDlg::~CAttentionDlg() = default;

void CAttentionDlg::CreateControls(const Rect&) {
    SetFrame(ui::LoadSkinBitmap("skins/Frame_warning.bmp"));
    AddCloseButton(Design(300, 4, 315, 19));
    AddTextButton(kOkId, Design(240, 70, 309, 90), language_.text(4));
    AddText(kCaptionId, Design(21, 11, 175, 31), caption_, kCaptionColour, ui::kTextLeft);
    AddText(kMessageId, Design(0, 40, 319, 60), message_, kMessageColour,
            ui::kTextCenter | ui::kTextWordBreak);
}

bool CAttentionDlg::ShowModeless() {
    // A window that still exists is simply shown again and raised.
    if (exists()) {
        show(true);
        setTopMost(true);
        return true;
    }
    if (!Group(0).empty()) return false;  // shown once and closed already
    modeless_ = true;
    // modeless_ is set before Create so any later Finish knows to post the release message.
    if (!Create(owner_)) return false;
    setTopMost(true);
    return true;
}

// Destroying the window here would remove it while its own click is still being processed, so the
// destroy is posted instead.
void CAttentionDlg::Finish(int result) {
    result_ = result;
    CloseDialog(result);
    if (modeless_) post(kReleaseWindowMessage, 0, 0);
}

// Only the release message is handled here; every other message goes to the base dialog.
intptr_t CAttentionDlg::onMessage(const platform::Message& message) {
    if (message.id == kReleaseWindowMessage) {
        destroy();
        return 0;
    }
    return ui::CFramedDlg::onMessage(message);
}

// Only an OK click ends the dialog here; other controls' events are ignored.
void CAttentionDlg::OnControl(int id, uintptr_t, intptr_t event) {
    if (id == kOkId && event == ui::kClicked) Finish(kOk);
}

}  // namespace vexmo

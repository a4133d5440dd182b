/*
 * Builds the guide-location dialog: a title and message from the language table, an OK button and
 * an edit field holding the guide's path. The field acts as read-only, because any change puts the
 * path back.
 */
#include "app/CGuideLocationDlg.h"

#include "base/Text.h"
#include "ui/UiEnvironment.h"
#include "ui/UiText.h"

namespace vexmo {

namespace {
constexpr Colour kTextColour = 0xB4B4B4;
constexpr double kPathFontPoints = 10.0;
}  // namespace

CGuideLocationDlg::CGuideLocationDlg(const LanguageTable& language, std::string path)
    : ui::CFramedDlg("CGuideLocationDlg", kDesignWidth, kDesignHeight),
      language_(language),
      path_(fromUtf8(path)) {
    CloseWithProgram();
}

void CGuideLocationDlg::CreateControls(const Rect&) {
    SetFrame(ui::LoadSkinBitmap("skins/Frame_common.bmp"));
    AddCloseButton(Design(405, 4, 420, 19));
    AddText(kTitleId, Design(10, 5, 400, 23), language_.text(kTitleText), kTextColour,
            ui::kTextLeft | ui::kTextVCenter | ui::kTextSingleLine | ui::kTextEndEllipsis);
    AddText(kMessageId, Design(15, 38, 415, 60), language_.text(kMessageText), kTextColour,
            ui::kTextLeft | ui::kTextVCenter | ui::kTextWordBreak);
    AddTextButton(kOkId, Design(350, 110, 419, 130), language_.text(4));

    // createEditField may return null; each use of edit_ checks for that.
    edit_ = createEditField(kPathId, ui::ToQRect(Design(15, 65, 415, 87)));
    if (edit_ != nullptr) {
        edit_->setFont(ui::MakeEditFieldFont(kPathFontPoints));
        edit_->setColours(Qt::black, Qt::white);
        edit_->setText(path_);
        edit_->setFocus();
        edit_->selectAll();  // ready to copy; the caret at the end shows the file's name
    }
}

void CGuideLocationDlg::OnControl(int id, uintptr_t, intptr_t event) {
    if (id == kOkId && event == ui::kClicked) Finish(kOk);
}

// The comparison means that when the restore itself causes a change notice, the text already
// matches and nothing more happens.
void CGuideLocationDlg::onEditChanged(int editId) {
    // The path is for reading and copying: whatever is typed, it comes back.
    if (editId == kPathId && edit_ != nullptr && edit_->text() != path_) edit_->setText(path_);
}

}  // namespace vexmo

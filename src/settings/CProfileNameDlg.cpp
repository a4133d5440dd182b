/*
 * Builds the shared name dialog's controls and routes both the OK click and Enter into Accept.
 * Accept cleans the typed text and warns on an empty result. Otherwise it records the name, calls
 * the subclass's Apply, and ends with kOk. Cancel ends with kCancel and never calls Apply.
 */
#include "settings/CProfileNameDlg.h"

#include "base/UserText.h"
#include "settings/ConfigModel.h"
#include "ui/UiEnvironment.h"
#include "ui/UiText.h"

namespace vexmo {

namespace {
constexpr Colour kLabelColour = 0xB4B4B4;
constexpr double kEditFontPoints = 10.0;
}  // namespace

CProfileNameDlg::CProfileNameDlg(std::string className, ConfigModel& model, MainWindowLink& main,
                                 int slot, int labelText, Text initialName)
    : ui::CFramedDlg(std::move(className), kDesignWidth, kDesignHeight),
      model_(model),
      slot_(slot),
      language_(model.language),
      main_(main),
      labelText_(labelText),
      initialName_(std::move(initialName)) {
    CloseWithProgram();
}

void CProfileNameDlg::CreateControls(const Rect&) {
    SetFrame(ui::LoadSkinBitmap("skins/Frame_common.bmp"));
    AddCloseButton(Design(405, 4, 420, 19));
    AddText(kLabelId, Design(10, 5, 420, 23), language_.text(labelText_), kLabelColour,
            ui::kTextLeft | ui::kTextVCenter | ui::kTextSingleLine | ui::kTextEndEllipsis);
    AddTextButton(kOkId, Design(260, 110, 329, 130), language_.text(4));
    AddTextButton(kCancelId, Design(350, 110, 419, 130), language_.text(5));

    // edit_ may be null, and every later use checks for that.
    edit_ = createEditField(kEditId, ui::ToQRect(Design(15, 65, 415, 87)));
    if (edit_ != nullptr) {
        edit_->setFont(ui::MakeEditFieldFont(kEditFontPoints));
        edit_->setCentred(true);
        edit_->setColours(Qt::black, Qt::white);
        edit_->setText(initialName_);
        edit_->setFocus();
        // Placing the caret at the end lets typing extend the initial name.
        edit_->caretToEnd();
    }
}

void CProfileNameDlg::OnControl(int id, uintptr_t, intptr_t event) {
    // Only click notifications act; every other event from the controls is ignored.
    if (event != ui::kClicked) return;
    if (id == kOkId) Accept();
    if (id == kCancelId) Finish(kCancel);
}

void CProfileNameDlg::Accept() {
    // Without an edit field the text is empty, so the warning path runs.
    const Text name = CleanName(edit_ != nullptr ? edit_->text() : Text());
    if (name.empty()) {
        main_.Attention(*this, language_.text(kEmptyNameCaption), language_.text(kEmptyNameText));
        if (edit_ != nullptr) edit_->setFocus();
        return;
    }
    // chosen_ is set only on acceptance, so after a cancel it stays empty.
    chosen_ = name;
    Apply(name);
    Finish(kOk);
}

}  // namespace vexmo

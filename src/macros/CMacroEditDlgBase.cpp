/*
 * Gives the small macro editors their shared frame. CreateControls adds the warning frame skin,
 * the title, the close button, and the OK and Cancel buttons. A subclass may then call CreateEdit
 * to lay an edit box over FieldRect, or draw in the field itself after DrawContent has painted it
 * white. OnControl turns an OK click into the subclass's OnOk and a Cancel click into
 * Finish(kCancel).
 */
#include "macros/CMacroEditDlgBase.h"

#include "ui/UiEnvironment.h"
#include "ui/UiText.h"

namespace vexmo {

namespace {
constexpr Colour kTitleColour = 0xFFFFFF;
constexpr double kEditFontPoints = 10.0;
}  // namespace

CMacroEditDlgBase::CMacroEditDlgBase(std::string className, const LanguageTable& language,
                                     int titleText, int titleId)
    : ui::CFramedDlg(std::move(className), kDesignWidth, kDesignHeight),
      language_(language),
      titleText_(titleText),
      titleId_(titleId) {}

CMacroEditDlgBase::~CMacroEditDlgBase() = default;

void CMacroEditDlgBase::CreateControls(const Rect&) {
    SetFrame(ui::LoadSkinBitmap("skins/Frame_warning.bmp"));
    // The title text comes from the language table under titleText_ and is placed under the
    // control id titleId_.
    AddText(titleId_, Design(10, 3, 220, 21), language_.text(titleText_), kTitleColour,
            ui::kTextLeft);
    AddCloseButton(Design(300, 4, 315, 19));
    // Texts 4 and 5 of the language table are the labels of the OK and Cancel buttons.
    AddTextButton(kOkId, Design(170, 70, 235, 93), language_.text(4));
    AddTextButton(kCancelId, Design(240, 70, 305, 93), language_.text(5));
}

void CMacroEditDlgBase::CreateEdit(const Text& text) {
    edit_ = createEditField(kEditId, ui::ToQRect(FieldRect()));
    // When no field can be created, edit_ stays null; the subclasses then read empty text in OnOk.
    if (edit_ == nullptr) return;
    edit_->setFont(ui::MakeEditFieldFont(kEditFontPoints));
    edit_->setCentred(true);
    edit_->setColours(Qt::black, Qt::white);
    edit_->setText(text);
    // The box takes focus and the caret moves to its end, so the user's first keys add to the
    // existing text.
    edit_->setFocus();
    edit_->caretToEnd();
}

void CMacroEditDlgBase::DrawContent(QPainter& painter) {
    painter.fillRect(ui::ToQRect(FieldRect()), Qt::white);
}

void CMacroEditDlgBase::OnControl(int id, uintptr_t, intptr_t event) {
    // Only clicks count; any other event from a button does nothing.
    if (event != ui::kClicked) return;
    if (id == kOkId) OnOk();
    if (id == kCancelId) Finish(kCancel);
}

}  // namespace vexmo

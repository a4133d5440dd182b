/*
 * Edits the delay of one macro action. CreateControls puts an edit box holding the action's
 * current delay in milliseconds over the field. filterKey warns through the main window link about
 * any typed character that is neither a digit nor backspace. OnOk replaces the whole action with
 * the delay parsed from the box's text, or from empty text when there is no box.
 */
#include "macros/CActionTimeModifyDlg.h"

#include "macros/MacroEditing.h"

namespace vexmo {

namespace {
constexpr int kTextDigitsOnly = 175;
constexpr char16_t kBackspace = 8;
}  // namespace

CActionTimeModifyDlg::CActionTimeModifyDlg(const LanguageTable& language, MainWindowLink& link,
                                           MacroAction& action)
    : CMacroEditDlgBase("CActionTimeModifyDlg", language, 220, kTitleId),
      link_(link),
      action_(action) {
    CloseWithProgram();
}

void CActionTimeModifyDlg::CreateControls(const Rect& client) {
    CMacroEditDlgBase::CreateControls(client);
    CreateEdit(formatUnsigned(action_.delayMs()));
}

bool CActionTimeModifyDlg::filterKey(const platform::KeyEvent& event) {
    if (event.action == platform::KeyAction::Char) {
        if ((event.ch < u'0' || event.ch > u'9') && event.ch != kBackspace) {
            link_.Attention(*this, kTextDigitsOnly);
        }
        // Returning false for every character lets it be typed, so a warned-about character still
        // reaches the box.
        return false;
    }
    return CMacroEditDlgBase::filterKey(event);
}

void CActionTimeModifyDlg::OnOk() {
    // The whole action is overwritten by a delay action; nothing of the old action is kept.
    action_ = DelayFromText(edit() != nullptr ? edit()->text() : Text());
    Finish(kOk);
}

}  // namespace vexmo

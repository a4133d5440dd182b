/*
 * Shows an item's old name in the edit box. OK cleans the new text into name_ and compares it with
 * the old name.
 */
#include "macros/CMacroKeyRenameDlg.h"

#include "base/UserText.h"

namespace vexmo {

CMacroKeyRenameDlg::CMacroKeyRenameDlg(const LanguageTable& language, Text oldName)
    : CMacroEditDlgBase("CMacroKeyRenameDlg", language, 238, kTitleId),
      oldName_(std::move(oldName)) {
    CloseWithProgram();
}

void CMacroKeyRenameDlg::CreateControls(const Rect& client) {
    CMacroEditDlgBase::CreateControls(client);
    CreateEdit(oldName_);
}

void CMacroKeyRenameDlg::OnOk() {
    name_ = CleanName(edit() != nullptr ? edit()->text() : Text());
    // An unchanged name ends the dialog as Cancel, so the caller does not rename the item or check
    // for duplicates.
    Finish(name_ != oldName_ ? kOk : kCancel);
}

}  // namespace vexmo

#include "macros/CMacroKeyRenameDlg.h"

#include "base/UserText.h"
#include "ui/OpenDialogList.h"

namespace vexmo {

CMacroKeyRenameDlg::CMacroKeyRenameDlg(const LanguageTable& language, Text oldName)
    : CMacroEditDlgBase("CMacroKeyRenameDlg", language, 238, kTitleId),
      oldName_(std::move(oldName)) {}

CMacroKeyRenameDlg::~CMacroKeyRenameDlg() {
    ui::OpenDialogs().Unregister(this);
}

bool CMacroKeyRenameDlg::OnInitDialog() {
    // Listed so that the program's end closes it too (it would otherwise hold the end back).
    ui::OpenDialogs().Register(this);
    return CMacroEditDlgBase::OnInitDialog();
}

void CMacroKeyRenameDlg::CreateControls(const Rect& client) {
    CMacroEditDlgBase::CreateControls(client);
    CreateEdit(oldName_);
}

void CMacroKeyRenameDlg::OnOk() {
    name_ = CleanName(edit() != nullptr ? edit()->text() : Text());
    Finish(name_ != oldName_ ? kOk : kCancel);
}

}  // namespace vexmo

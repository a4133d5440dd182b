#include "macros/CMacroKeyOrFolderNameDlg.h"

#include "base/UserText.h"
#include "ui/OpenDialogList.h"

namespace vexmo {

CMacroKeyOrFolderNameDlg::CMacroKeyOrFolderNameDlg(const LanguageTable& language, Kind kind)
    : CMacroEditDlgBase("CMacroKeyOrFolderNameDlg", language, kind == Kind::Macro ? 239 : 243,
                        kTitleId) {}

CMacroKeyOrFolderNameDlg::~CMacroKeyOrFolderNameDlg() {
    ui::OpenDialogs().Unregister(this);
}

bool CMacroKeyOrFolderNameDlg::OnInitDialog() {
    // Listed so that the program's end closes it too (it would otherwise hold the end back).
    ui::OpenDialogs().Register(this);
    return CMacroEditDlgBase::OnInitDialog();
}

void CMacroKeyOrFolderNameDlg::CreateControls(const Rect& client) {
    CMacroEditDlgBase::CreateControls(client);
    CreateEdit(Text());
}

void CMacroKeyOrFolderNameDlg::OnOk() {
    name_ = CleanName(edit() != nullptr ? edit()->text() : Text());
    Finish(kOk);
}

}  // namespace vexmo

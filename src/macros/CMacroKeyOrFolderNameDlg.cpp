/*
 * Asks for the name of a new macro (title text 239) or folder (title text 243) in an empty edit
 * box. OK cleans the text into name_ and always finishes with kOk, so the caller has to check for
 * an empty name.
 */
#include "macros/CMacroKeyOrFolderNameDlg.h"

#include "base/UserText.h"

namespace vexmo {

CMacroKeyOrFolderNameDlg::CMacroKeyOrFolderNameDlg(const LanguageTable& language, Kind kind)
    : CMacroEditDlgBase("CMacroKeyOrFolderNameDlg", language, kind == Kind::Macro ? 239 : 243,
                        kTitleId) {
    CloseWithProgram();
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

// Asks for the name of a new macro or folder; OK (or Enter) keeps the text as a name that fits
// its line of the library file (CleanName: a pasted line break becomes a space).
#pragma once

#include "macros/CMacroEditDlgBase.h"

namespace vexmo {

class CMacroKeyOrFolderNameDlg : public CMacroEditDlgBase {
public:
    static constexpr int kTitleId = 2012;
    enum class Kind { Macro, Folder };

    CMacroKeyOrFolderNameDlg(const LanguageTable& language, Kind kind);

    void CreateControls(const Rect& client) override;
    // The name entered, cleaned, after OK.
    const Text& name() const { return name_; }

protected:
    void OnEnter() override { OnOk(); }
    void OnOk() override;

private:
    Text name_;
};

}  // namespace vexmo

// Edits the name of a library item; OK (or Enter) ends with kOk only when the name, cleaned
// (CleanName), differs from the old one.
#pragma once

#include "macros/CMacroEditDlgBase.h"

namespace vexmo {

class CMacroKeyRenameDlg : public CMacroEditDlgBase {
public:
    static constexpr int kTitleId = 2012;

    CMacroKeyRenameDlg(const LanguageTable& language, Text oldName);

    void CreateControls(const Rect& client) override;
    // The name entered, cleaned, after OK.
    const Text& name() const { return name_; }

protected:
    void OnEnter() override { OnOk(); }
    void OnOk() override;

private:
    Text oldName_;
    Text name_;
};

}  // namespace vexmo

// The delay editor of a macro action: the milliseconds as digits; OK (or Enter) makes the action
// a delay of the typed value, at most 15300000 ms.
#pragma once

#include "macros/CMacroEditDlgBase.h"
#include "macros/MacroRecord.h"
#include "settings/MainWindowLink.h"

namespace vexmo {

class CActionTimeModifyDlg : public CMacroEditDlgBase {
public:
    static constexpr int kTitleId = 2012;

    CActionTimeModifyDlg(const LanguageTable& language, MainWindowLink& link, MacroAction& action);

    void CreateControls(const Rect& client) override;
    // A typed character that is not a digit is warned about, then typed as usual.
    bool filterKey(const platform::KeyEvent& event) override;

protected:
    void OnEnter() override { OnOk(); }
    void OnOk() override;

private:
    MainWindowLink& link_;
    MacroAction& action_;
};

}  // namespace vexmo

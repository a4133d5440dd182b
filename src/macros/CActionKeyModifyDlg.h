// The key editor of a macro action: shows the key the action presses or releases and takes the
// next key the user presses instead; OK gives the action that key, keeping its other bytes.
#pragma once

#include "macros/CMacroEditDlgBase.h"
#include "macros/MacroRecord.h"
#include "platform/KeyboardHook.h"

namespace vexmo {

class CActionKeyModifyDlg : public CMacroEditDlgBase {
public:
    static constexpr int kTitleId = 2013;

    CActionKeyModifyDlg(const LanguageTable& language, MacroAction& action);
    ~CActionKeyModifyDlg() override;

    bool OnInitDialog() override;
    uint8_t pendingCode() const { return pending_; }

protected:
    intptr_t onMessage(const platform::Message& message) override;
    void DrawContent(QPainter& painter) override;
    void OnOk() override;
    void Finish(int result) override;

private:
    MacroAction& action_;
    uint8_t pending_;
    platform::KeyboardHook hook_;
};

}  // namespace vexmo

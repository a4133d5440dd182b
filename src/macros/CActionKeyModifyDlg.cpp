/*
 * Edits the key code of one macro action. The constructor copies the action's code into pending_.
 * OnInitDialog starts a keyboard hook once the base dialog is set up. Each hooked key with a
 * nonzero code replaces pending_ and repaints the field, and DrawContent writes that key's name
 * over the white field. OK copies pending_ back into the action. The hook is stopped both in
 * Finish and in the destructor, so it ends whether or not the dialog finishes normally.
 */
#include "macros/CActionKeyModifyDlg.h"

#include "buttons/KeyTables.h"
#include "ui/UiEnvironment.h"
#include "ui/UiText.h"

namespace vexmo {

namespace {
constexpr int kKeyFontHeight = 18;  // the names with an underscore fit the field
}  // namespace

CActionKeyModifyDlg::CActionKeyModifyDlg(const LanguageTable& language, MacroAction& action)
    : CMacroEditDlgBase("CActionKeyModifyDlg", language, 221, kTitleId),
      action_(action),
      pending_(action.code) {
    CloseWithProgram();
}

CActionKeyModifyDlg::~CActionKeyModifyDlg() {
    hook_.StopHook();
}

bool CActionKeyModifyDlg::OnInitDialog() {
    const bool ok = CMacroEditDlgBase::OnInitDialog();
    hook_.StartHook(*this);
    return ok;
}

intptr_t CActionKeyModifyDlg::onMessage(const platform::Message& message) {
    if (message.id == platform::kHookKeyMessage) {
        // Presses and releases alike name the key; a closing popup's notice (0) names none.
        const auto code = static_cast<uint8_t>(message.wparam & 0xFF);
        if (code != 0) {
            pending_ = code;
            // Only the field is repainted, because it is the only place that shows pending_.
            invalidate(ui::ToQRect(FieldRect()));
        }
        return 0;
    }
    return CMacroEditDlgBase::onMessage(message);
}

void CActionKeyModifyDlg::DrawContent(QPainter& painter) {
    CMacroEditDlgBase::DrawContent(painter);
    // The key's name is drawn centred on one line, in a scaled 18-pixel Tahoma, over the white
    // that the base class painted.
    ui::DrawText(painter, ui::MakeFont(u"Tahoma", ui::Scaled(kKeyFontHeight)), KeyName(pending_),
                 ui::ToQRect(FieldRect()), 0x000000,
                 ui::kTextCenter | ui::kTextVCenter | ui::kTextSingleLine);
}

void CActionKeyModifyDlg::OnOk() {
    // Only the code byte changes; the action's other bytes stay as they were.
    action_.code = pending_;
    Finish(kOk);
}

void CActionKeyModifyDlg::Finish(int result) {
    // The hook stops before the base class finishes, so no key arrives after the dialog has ended.
    hook_.StopHook();
    CMacroEditDlgBase::Finish(result);
}

}  // namespace vexmo

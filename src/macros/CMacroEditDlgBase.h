// The common look of the macro manager's four small editors (key, delay, name, rename): a
// 319 x 102 warning frame with a title, close, OK and Cancel, and a white field that holds either
// an edit box or the dialog's own drawing.
#pragma once

#include <memory>

#include "base/LanguageTable.h"
#include "platform/EditField.h"
#include "ui/CFramedDlg.h"

namespace vexmo {

class CMacroEditDlgBase : public ui::CFramedDlg {
public:
    static constexpr int kDesignWidth = 319;
    static constexpr int kDesignHeight = 102;
    static constexpr int kOkId = 2010;
    static constexpr int kCancelId = 2011;
    static constexpr int kEditId = 2017;

    ~CMacroEditDlgBase() override;
    void CreateControls(const Rect& client) override;

    // The edit box (null in the key editor).
    platform::EditField* edit() const { return edit_.get(); }

protected:
    CMacroEditDlgBase(std::string className, const LanguageTable& language, int titleText,
                      int titleId);

    // The field's rectangle in pixels.
    static Rect FieldRect() { return Design(11, 40, 306, 62); }
    // An edit box over the field with this text, focused, the caret at its end.
    void CreateEdit(const Text& text);
    // Paints the field white; dialogs without an edit box draw their field after this.
    void DrawContent(QPainter& painter) override;

    // OK (button or, where a dialog says so, Enter).
    virtual void OnOk() = 0;
    void OnControl(int id, uintptr_t wparam, intptr_t event) override;

    const LanguageTable& language_;

private:
    int titleText_;
    int titleId_;
    std::unique_ptr<platform::EditField> edit_;
};

}  // namespace vexmo

// The macro selection dialog: the library tree alone, from which the user picks the macro a mouse
// button is to run. OK with a macro selected tells the owner (message 1066) and closes; the
// choice itself is the current macro location, which the owner reads.
#pragma once

#include <functional>

#include "base/LanguageTable.h"
#include "macros/MacroLibrary.h"
#include "macros/MacroTreeRows.h"
#include "ui/CFramedDlg.h"

namespace vexmo {

namespace ui {
class CEditShowList;
class CVScrollBar;
}  // namespace ui

class CMacroSelectDlg : public ui::CFramedDlg {
public:
    static constexpr int kDesignWidth = 528;
    static constexpr int kDesignHeight = 365;
    static constexpr int kTitleId = 2025;
    static constexpr int kOkId = 2010;
    static constexpr int kTreeId = 2015;
    static constexpr int kTreeBarId = 2021;
    // Sent to the owner when a macro was chosen (wparam the OK button, lparam 0).
    static constexpr uint32_t kChosenMessage = 1066;
    // Shown when OK finds no macro selected.
    static constexpr int kTextNoMacro = 234;

    // warn shows a modal warning with the given message text over this dialog.
    CMacroSelectDlg(const LanguageTable& language, MacroLibrary& library,
                    std::function<void(int messageText)> warn);

    bool OnInitDialog() override;
    void CreateControls(const Rect& client) override;
    void onMouse(const platform::MouseEvent& event) override;

    const ui::CEditShowList& tree() const { return *tree_; }

protected:
    void OnControl(int id, uintptr_t wparam, intptr_t event) override;
    void DrawContent(QPainter& painter) override;

private:
    void Confirm();
    void ShowTreeSelection();
    void UpdateTreeBar();
    void Scroll(int delta);
    void OnScrollBar(uintptr_t part, intptr_t event);

    const LanguageTable& language_;
    MacroLibrary& library_;
    std::function<void(int)> warn_;
    MacroTreeRows rows_;
    ui::CEditShowList* tree_ = nullptr;
    ui::CVScrollBar* treeBar_ = nullptr;
};

}  // namespace vexmo

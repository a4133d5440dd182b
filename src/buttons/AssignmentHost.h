// What button assignment needs of the main window beyond MainWindowLink: the dialog that owns
// the menus, the six slot controls, the number picture over the mouse, and the restored left
// click's warning.
#pragma once

namespace vexmo {

namespace platform {
class Window;
}
namespace ui {
class CComboButton;
class CDlgBase;
}  // namespace ui

class AssignmentHost {
public:
    // The main window as the owner of the menus' popup slots.
    virtual ui::CDlgBase& menuOwner() = 0;
    // The slot control with this identifier (2013..2018), null for any other.
    virtual ui::CComboButton* buttonSlot(int controlId) = 0;
    // 0 for none, else the button (1..6) whose number is painted over the mouse picture.
    virtual void SetHighlightedButton(int button) = 0;
    // No button kept the left click, so it was put back: warn shortly, outside the handler.
    virtual void WarnLeftClickRestored() = 0;

protected:
    ~AssignmentHost() = default;
};

}  // namespace vexmo

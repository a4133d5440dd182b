// What the profile menu needs of the main window besides MainWindowLink: the dialog that owns
// its popups and parents its dialogs.
#pragma once

namespace vexmo {

namespace ui {
class CDlgBase;
}

class ProfileMenuHost {
public:
    virtual ui::CDlgBase& dialog() = 0;

protected:
    ~ProfileMenuHost() = default;
};

}  // namespace vexmo

// What the profile menu needs of the main window besides MainWindowLink: the dialog that owns
// its popups and parents its dialogs, and the attention dialog.
#pragma once

#include "base/Text.h"

namespace vexmo {

namespace platform {
class Window;
}
namespace ui {
class CDlgBase;
}

class ProfileMenuHost {
public:
    virtual ui::CDlgBase& dialog() = 0;
    // Shows the attention dialog modally over owner (the main window when null).
    virtual void ShowAttention(const Text& caption, const Text& message,
                               platform::Window* owner) = 0;

protected:
    ~ProfileMenuHost() = default;
};

}  // namespace vexmo

// What the profile menu needs of the main window besides MainWindowLink: the dialog that owns
// its popups and parents its dialogs, and the save at once that its operations make.
#pragma once

#include "settings/FileProblems.h"

namespace vexmo {

namespace ui {
class CDlgBase;
}

class ProfileMenuHost {
public:
    virtual ui::CDlgBase& dialog() = 0;
    // Writes the settings and every profile file now. When that fails the user is told and the
    // save stays pending, tried again like the deferred save and at exit; the report names the
    // files that could not be written.
    virtual SaveReport SaveFilesNow() = 0;

protected:
    ~ProfileMenuHost() = default;
};

}  // namespace vexmo

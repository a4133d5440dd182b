// The main window's side of the macro manager: asks the next upload to refresh the buttons' macro
// copies, runs the manager, and once it has closed in any way writes the library and reads it
// back (never putting a file with fewer items in place of the old one, and telling the user when
// the library could not be saved), then sends the current profile's macros to the mouse again.
#pragma once

#include "macros/MacroWindowLink.h"
#include "settings/MainWindowLink.h"

namespace vexmo {

void OpenMacroManager(MainWindowLink& main, MacroWindowLink& link);

}  // namespace vexmo

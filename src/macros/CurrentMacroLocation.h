// The library item selected in the macro manager or the macro selection dialog: one for the
// process, cleared whenever one of them opens.
#pragma once

#include "macros/MacroLibrary.h"

namespace vexmo {

MacroLocation& CurrentMacroLocation();

}  // namespace vexmo

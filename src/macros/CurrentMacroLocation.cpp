#include "macros/CurrentMacroLocation.h"

namespace vexmo {

// A function-local static, created on its first call and shared by every caller.
MacroLocation& CurrentMacroLocation() {
    static MacroLocation location;
    return location;
}

}  // namespace vexmo

// The rule for profile names: any text is kept as typed, except line breaks, which would split
// the name's line in the profile file; each becomes one space.
#pragma once

#include "base/Text.h"

namespace vexmo {

// The name with every line break (CR LF, CR, LF, VT, FF, NEL, line and paragraph separators)
// replaced by one space.
Text CleanProfileName(TextView typed);

}  // namespace vexmo

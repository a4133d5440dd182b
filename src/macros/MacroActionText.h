// The text of a macro action as the action list shows it: a delay's milliseconds, a pointer
// move or wheel turn with its direction and amount, or the key's name.
#pragma once

#include <cstdint>
#include <functional>

#include "base/Text.h"
#include "macros/MacroRecord.h"

namespace vexmo {

// The key-name table (virtual-key code -> name).
using KeyNameFn = std::function<Text(uint8_t)>;

Text MacroActionText(const MacroAction& action, const KeyNameFn& keyName);

}  // namespace vexmo

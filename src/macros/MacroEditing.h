// The action edits of the macro manager that need no window: inserting a mouse click, reading a
// typed delay, and deleting an action with its step count.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/Text.h"
#include "macros/MacroRecord.h"

namespace vexmo {

// The longest delay the delay editor stores, in milliseconds.
constexpr uint32_t kMaxEditedDelayMs = 15300000;

enum class InsertOutcome {
    Done,
    TooManySteps,  // two more device steps would pass 50
    NoRoom,        // the 200 actions have no room left
};

// Inserts press, 50 ms and release of a mouse button (0xE0 left, 0xE1 right, 0xE2 middle) at the
// position (past the end appends); two more device steps.
InsertOutcome InsertButtonClick(MacroRecord& macro, size_t position, uint8_t buttonCode);

// A delay action from the typed text: its decimal value (C-style, negative as 0), at most
// 15300000 ms.
MacroAction DelayFromText(TextView text);

// Deletes the action; a key or button action takes its device step with it.
bool DeleteActionAndStep(MacroRecord& macro, size_t index);

}  // namespace vexmo

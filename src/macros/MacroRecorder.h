// Turns the key presses and releases a keyboard hook delivers into the actions of a macro: one
// action per change of a key, with the pause before it when delays are recorded, up to 50 device
// steps.
#pragma once

#include <cstdint>

#include "macros/MacroRecord.h"

namespace vexmo {

class MacroRecorder {
public:
    static constexpr uint32_t kMaxPauseMs = 4095;

    enum class Outcome {
        Ignored,       // not a key, no macro, or a held key's repeat
        Recorded,      // the macro grew
        LimitReached,  // the event would pass 50 device steps: recording must end
    };

    // Empties the macro and forgets the last key.
    void Begin(MacroRecord& macro);
    // One hook message: wparam the virtual-key code (low 8 bits), lparam the 31-bit time stamp
    // with bit 31 set for a release.
    Outcome Record(MacroRecord* macro, uintptr_t wparam, intptr_t lparam, bool withDelays);

    // The pause between two 31-bit time stamps (a smaller new stamp has wrapped), at most 4095.
    static uint32_t PauseMs(uint32_t lastStamp, uint32_t stamp);

    uint8_t lastKey() const { return lastKey_; }
    uint32_t lastEvent() const { return lastEvent_; }

private:
    uint8_t lastKey_ = 0;
    uint32_t lastEvent_ = 0;  // time stamp and release bit of the last recorded event
};

}  // namespace vexmo

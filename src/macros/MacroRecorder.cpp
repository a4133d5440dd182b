/*
 * Records hook key events into a MacroRecord: Begin empties the macro and the remembered last
 * event, then each Record call appends one key action, preceded by a pause action when delays are
 * kept. The previous event's key and release bit decide whether an event is a repeat. The first
 * action goes in at 0 with no pause and no limit checks; later ones check both the step count and
 * the action capacity before anything is written.
 */
#include "macros/MacroRecorder.h"

#include <algorithm>

namespace vexmo {

namespace {
constexpr uint32_t kReleaseBit = 0x80000000u;
constexpr uint32_t kStampMask = 0x7FFFFFFFu;
constexpr uint64_t kStampWrap = uint64_t{1} << 31;
}  // namespace

void MacroRecorder::Begin(MacroRecord& macro) {
    macro.actionNum = 0;
    macro.commandActionNum = 0;
    macro.actions.fill({});
    lastKey_ = 0;
    lastEvent_ = 0;
}

uint32_t MacroRecorder::PauseMs(uint32_t lastStamp, uint32_t stamp) {
    uint64_t now = stamp & kStampMask;
    const uint64_t last = lastStamp & kStampMask;
    // A smaller stamp has wrapped past 31 bits: last 0x7FFFFFF0 and stamp 0x10 give 0x80000010 -
    // 0x7FFFFFF0 = 32 ms.
    if (now < last) now += kStampWrap;
    // Longer gaps are capped, so a ten-second pause is stored as 4095.
    return static_cast<uint32_t>(std::min<uint64_t>(now - last, kMaxPauseMs));
}

MacroRecorder::Outcome MacroRecorder::Record(MacroRecord* macro, uintptr_t wparam, intptr_t lparam,
                                             bool withDelays) {
    const auto key = static_cast<uint8_t>(wparam & 0xFF);
    // These early returns leave lastKey_ and lastEvent_ untouched, so the next real event still
    // compares against the last recorded one.
    if (key < 8 || macro == nullptr) return Outcome::Ignored;
    const auto event = static_cast<uint32_t>(lparam);
    const bool release = (event & kReleaseBit) != 0;
    // A held key repeats its press; a second release of the same key adds nothing either.
    if (key == lastKey_ && release == ((lastEvent_ & kReleaseBit) != 0)) return Outcome::Ignored;

    const MacroAction action = MacroAction::key(key, release);
    if (macro->actionNum == 0) {
        ++macro->commandActionNum;
        macro->InsertAction(0, action);
    } else {
        // A step with a delay needs two action slots, the pause and the key.
        const size_t needed = withDelays ? 2 : 1;
        // commandActionNum counts key steps only, so pauses never count toward the device-step
        // limit; on LimitReached neither the macro nor the last event changes.
        if (macro->commandActionNum >= MacroRecord::kMaxDeviceSteps ||
            macro->actionNum + needed > MacroRecord::kMaxActions) {
            return Outcome::LimitReached;
        }
        ++macro->commandActionNum;
        if (withDelays) {
            macro->InsertAction(macro->actionNum, MacroAction::delay(PauseMs(lastEvent_, event)));
        }
        macro->InsertAction(macro->actionNum, action);
    }
    lastKey_ = key;
    lastEvent_ = event;
    return Outcome::Recorded;
}

}  // namespace vexmo

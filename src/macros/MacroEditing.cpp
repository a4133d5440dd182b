/*
 * Edits a MacroRecord in place for the action list and keeps commandActionNum in step with the key
 * and button actions it inserts or removes.
 */
#include "macros/MacroEditing.h"

#include <algorithm>

namespace vexmo {

namespace {
constexpr uint32_t kClickDelayMs = 50;
}  // namespace

InsertOutcome InsertButtonClick(MacroRecord& macro, size_t position, uint8_t buttonCode) {
    // A click adds two device steps, so it is refused once commandActionNum is above the limit
    // minus two.
    if (macro.commandActionNum > MacroRecord::kMaxDeviceSteps - 2) {
        return InsertOutcome::TooManySteps;
    }
    if (macro.actionNum + 3 > MacroRecord::kMaxActions) return InsertOutcome::NoRoom;
    // A position past the end clamps to actionNum, so the three actions are appended.
    const size_t at = std::min<size_t>(position, macro.actionNum);
    macro.InsertAction(at, MacroAction::key(buttonCode, false));
    macro.InsertAction(at + 1, MacroAction::delay(kClickDelayMs));
    macro.InsertAction(at + 2, MacroAction::key(buttonCode, true));
    macro.commandActionNum += 2;
    return InsertOutcome::Done;
}

MacroAction DelayFromText(TextView text) {
    const long value = parseDec(text);
    // Negative values become 0 and larger ones are cut to kMaxEditedDelayMs before the narrowing
    // to uint32_t.
    const auto ms = static_cast<uint32_t>(std::clamp<long>(value, 0, kMaxEditedDelayMs));
    return MacroAction::delay(ms);
}

bool DeleteActionAndStep(MacroRecord& macro, size_t index) {
    if (index >= macro.actionNum) return false;
    const uint8_t code = macro.actions[index].code;
    macro.DeleteAction(index);
    // Codes below 8 are delays, which count no device step. The count never goes below zero.
    if (code >= 8 && macro.commandActionNum > 0) --macro.commandActionNum;
    return true;
}

}  // namespace vexmo

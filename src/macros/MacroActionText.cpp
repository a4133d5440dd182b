/*
 * Turns one macro action into display text. Codes below 8 are delays shown in milliseconds, three
 * codes are pointer X/Y moves and wheel turns whose data2 byte holds a signed amount, and any
 * other code is named by the caller's key-name function.
 */
#include "macros/MacroActionText.h"

#include <cstdlib>

namespace vexmo {

namespace {
constexpr uint8_t kMoveX = 0xE5;
constexpr uint8_t kMoveY = 0xE6;
constexpr uint8_t kWheel = 0xE7;

Text Signed(const char* negative, const char* positive, uint8_t amount) {
    // The byte is read as two's complement: 0xFB gives -5, so Signed("Move Left", "Move Right",
    // 0xFB) yields "Move Left 5".
    const int value = static_cast<int8_t>(amount);
    return ascii(value < 0 ? negative : positive) + u" " + formatDec(std::abs(value));
}
}  // namespace

Text MacroActionText(const MacroAction& action, const KeyNameFn& keyName) {
    if (action.code < 8) return formatUnsigned(action.delayMs()) + u"ms";
    switch (action.code) {
        case kMoveX:
            return Signed("Move Left", "Move Right", action.data2);
        case kMoveY:
            return Signed("Move Up", "Move Down", action.data2);
        case kWheel:
            return Signed("Wheel Up", "Wheel Down", action.data2);
        default:
            // With no key-name function the text is empty, so an empty std::function is never
            // called.
            return keyName ? keyName(action.code) : Text();
    }
}

}  // namespace vexmo

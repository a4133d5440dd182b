/*
 * Brings a profile record within what the window itself can set, and reports each change as a
 * ProfileCorrection with a rule, an English detail and, for named values, the number the value
 * became. ApplyProfileRules runs the checks in a fixed order, and that is also the order of the
 * list it returns. CorrectionText maps each rule to a language text, and CorrectionNotice fills
 * that text's "%1" with the correction's value.
 */
#include "settings/ProfileImportRules.h"

#include <algorithm>
#include <bit>
#include <cstdio>

#include "base/LanguageTable.h"
#include "base/UserText.h"
#include "buttons/AssignmentRules.h"
#include "buttons/ButtonCatalogue.h"
#include "macros/MacroLibrary.h"
#include "performance/DpiLevelRules.h"
#include "performance/DpiStepTable.h"
#include "settings/ProfileRecord.h"

namespace vexmo {

namespace {

using Rule = ProfileCorrection::Rule;

constexpr int kDisabledText = 34;  // the name of a button that does nothing

// Language texts of the window's notices, one per rule.
constexpr int kLeftClickText = 414;
constexpr int kDpiLevelsText = 415;
constexpr int kSleepTimeText = 416;
constexpr int kMacroText = 417;
constexpr int kFunctionText = 418;
constexpr int kOtherValueText = 419;

std::string hexCode(const ButtonCode& code) {
    char text[24];
    // Three bytes as two-digit lowercase hex, so {1, 0x2a, 0} shows "0x01 0x2a 0x00".
    std::snprintf(text, sizeof text, "0x%02x 0x%02x 0x%02x", code[0], code[1], code[2]);
    return text;
}

std::string quoted(const Text& text) {
    // The text is passed through LineSafe before it is quoted, the same treatment the profile
    // writer gives keys and values.
    return "\"" + toUtf8(LineSafe(text)) + "\"";
}

class Corrections {
public:
    void add(Rule rule, std::string detail, long value = 0) {
        // value stays 0 unless the caller passes one, and only the named-value check does.
        list.push_back({rule, std::move(detail), value});
    }
    std::vector<ProfileCorrection> list;
};

// --- named values ---

// How a named value is kept within what the window sets.
enum class Kind : uint8_t {
    Range,    // clamped to low..high
    Switch,   // "1" stays, anything else becomes "0" (what the check boxes show and store)
    LiftOff,  // "1" stays, anything else becomes "2" (what the radios show and send)
    Debounce  // clamped to low..high, then even (the slider holds half of it)
};

struct NumberRule {
    NamedValueIndex index;
    Kind kind;
    long low;
    long high;
    Rule rule;
};

// The kind says how a stray value is brought back, and low and high bound it. Only the power-down
// time is reported under the sleep-time rule.
constexpr NumberRule kNumberRules[] = {
    {kDoubleClickSpeed, Kind::Range, 0, 10, Rule::OtherValue},
    {kPointerSpeed, Kind::Range, 0, 10, Rule::OtherValue},
    {kAccelerationEnable, Kind::Switch, 0, 1, Rule::OtherValue},
    {kScrollWheelSpeed, Kind::Range, 0, 9, Rule::OtherValue},
    {kScrollWheelPageEnable, Kind::Switch, 0, 1, Rule::OtherValue},
    {kXDpi, Kind::Range, 0, 6, Rule::OtherValue},
    {kMoveLightingOnOffMode, Kind::Switch, 0, 1, Rule::OtherValue},
    {kPowerDownTime, Kind::Range, kMinSleepMinutes, kMaxSleepMinutes, Rule::SleepTime},
    {kLiftDetectionHeight, Kind::LiftOff, 1, 2, Rule::OtherValue},
    {kKeyDebounce, Kind::Debounce, 0, 62, Rule::OtherValue},
    {kMotionWakeup, Kind::Switch, 0, 1, Rule::OtherValue},
};

bool hasDigit(TextView text) {
    return std::any_of(text.begin(), text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

// Range 0..10 turns 12 into 10, Switch turns 5 into 0, and LiftOff turns 0 into 2. Debounce turns
// 63 into 62, 7 into 6 and -3 into 0.
long allowed(const NumberRule& rule, long read) {
    switch (rule.kind) {
        case Kind::Range:
            return std::clamp(read, rule.low, rule.high);
        case Kind::Switch:
            return read == 1 ? 1 : 0;
        case Kind::LiftOff:
            return read == 1 ? 1 : 2;
        case Kind::Debounce: {
            const long v = std::clamp(read, rule.low, rule.high);
            return v - v % 2;
        }
    }
    return read;
}

void checkNamedValues(ProfileRecord& record, Corrections& out) {
    // Keys are the writer's own; a file may have misspelt them, which changes no value.
    for (int i = 0; i < kNamedValueCount; ++i)
        record.namedValues[static_cast<size_t>(i)].key = NamedValueKey(NamedValueIndex(i));
    for (const NumberRule& rule : kNumberRules) {
        const Text& text = record.value(rule.index);
        const bool number = hasDigit(text);
        // A value without any digit, such as "" or "off", counts as the factory number and is
        // always reported, even when that number is allowed.
        const long read = number ? record.number(rule.index) : NamedValueFactoryNumber(rule.index);
        const long now = allowed(rule, read);
        if (!number || now != read) {
            // Range and Debounce are told as "low to high", the two-valued kinds as "low or high".
            // A debounce of 7 reads "is not an even number 0 to 62; it is now 6".
            std::string range = rule.kind == Kind::Range || rule.kind == Kind::Debounce
                                    ? std::to_string(rule.low) + " to " + std::to_string(rule.high)
                                    : std::to_string(rule.low) + " or " + std::to_string(rule.high);
            if (rule.kind == Kind::Debounce) range = "an even number " + range;
            out.add(rule.rule,
                    toUtf8(NamedValueKey(rule.index)) + " " + quoted(text) + " is not " + range +
                        "; it is now " + std::to_string(now),
                    now);
        }
        // Every checked value is written back through setNumber, including those left as they
        // were.
        record.setNumber(rule.index, now);
    }
}

// --- polling rate and lighting ---

// The rate is byte 0 (the others are 0); its name only labels it and follows it without a word.
void checkPolling(ProfileRecord& record, Corrections& out) {
    const auto before = record.pollingRateValue;
    // A rate byte above 3 maps to index 3, the last rate. The names table holds both spellings, so
    // either one counts as matching.
    const int index = std::min<int>(before[0], 3);
    static constexpr const char16_t* kNames[2][4] = {{u"125HZ", u"250HZ", u"500HZ", u"1000HZ"},
                                                     {u"125Hz", u"250Hz", u"500Hz", u"1000Hz"}};
    const bool named =
        record.pollingRateName == kNames[0][index] || record.pollingRateName == kNames[1][index];
    const bool valid = before[0] <= 3 && before[1] == 0 && before[2] == 0;
    // A valid rate with a non-matching name is set again through SetPollingRate without a
    // correction. An invalid rate such as {5, 0, 0} becomes index 3 and is listed.
    if (valid && named) return;
    SetPollingRate(record, index);
    if (valid) return;
    out.add(Rule::OtherValue, "the polling rate " + hexCode(before) +
                                  " is none of 125, 250, 500 and 1000 Hz; it is now " +
                                  std::to_string(kPollingRates[index]) + " Hz");
}

// A byte kept within 0..high; told with its name when it was not.
void keepByte(uint8_t& value, uint8_t high, const std::string& what, Corrections& out) {
    if (value <= high) return;
    out.add(Rule::OtherValue, what + " " + std::to_string(value) + " is not 0 to " +
                                  std::to_string(high) + "; it is now " + std::to_string(high));
    value = high;
}

// Speed, brightness and direction have three, four and two positions in the window; a colour
// takes part in an effect or not.
void checkLighting(ProfileRecord& record, Corrections& out) {
    auto& mode = record.lighting1ModeValue;
    // Bytes 1 and 2 are zeroed before byte 0 is bounded, so a mode of {12, 1, 0} gives two
    // corrections: one for the extra byte and one bringing byte 0 down to kModes - 1.
    if (mode[1] != 0 || mode[2] != 0) {
        out.add(Rule::OtherValue, "the lighting mode " + hexCode(mode) +
                                      " has bytes the window "
                                      "never sets; they are now 0");
        mode[1] = mode[2] = 0;
    }
    keepByte(mode[0], ProfileRecord::kModes - 1, "the lighting mode", out);
    for (int m = 0; m < ProfileRecord::kModes; ++m) {
        const std::string of = " of lighting mode " + std::to_string(m);
        keepByte(record.lighting1Speed[m], 2, "the speed" + of, out);
        keepByte(record.lighting1Brightness[m], 3, "the brightness" + of, out);
        keepByte(record.lighting1Direction[m], 1, "the direction" + of, out);
        for (int slot = 0; slot < 10; ++slot)
            keepByte(record.lighting1ColorSelected[m][slot], 1,
                     "the choice of colour " + std::to_string(slot) + of, out);
    }
}

// --- DPI levels ---

void checkDpi(ProfileRecord& record, const DpiStepTable& steps, Corrections& out) {
    // A zero flag has no level on; bit 0 is set so the position check below counts at least one
    // level.
    if (record.dpiOffOnFlag == 0) {
        record.dpiOffOnFlag = 0x01;
        out.add(Rule::DpiLevels, "no DPI level was switched on; level 1 is on now");
    }
    const int enabled = std::popcount(record.dpiOffOnFlag);
    // currentDpiLevel counts from 0 among the enabled levels. With flag 0x05 two are on, so a
    // level of 3 (shown as position 4) becomes 1 (shown as 2).
    if (record.currentDpiLevel >= enabled) {
        out.add(Rule::DpiLevels, "the active DPI position " +
                                     std::to_string(record.currentDpiLevel + 1) + " is past the " +
                                     std::to_string(enabled) + " levels switched on; it is now " +
                                     std::to_string(enabled));
        record.currentDpiLevel = static_cast<uint8_t>(enabled - 1);
    }
    const int count = steps.count();
    // An empty table gives no step limit to hold, so the steps stay as read.
    if (count <= 0) return;
    for (int k = 0; k < ProfileRecord::kDpiLevels; ++k) {
        uint16_t& step = record.xySetting[static_cast<size_t>(k)];
        if (step < count) continue;
        out.add(Rule::DpiLevels, "DPI level " + std::to_string(k + 1) + ": step " +
                                     std::to_string(step + 1) + " is past the sensor's " +
                                     std::to_string(count) + " steps; it is now " +
                                     std::to_string(steps.resolution(count - 1)) + " DPI");
        // Steps count from 0, so with 20 steps a step of 25 (shown as 26) becomes 19, the table's
        // last, and the message names that step's resolution.
        step = static_cast<uint16_t>(count - 1);
    }
}

// --- buttons ---

void disable(ButtonAssignment& button, const LanguageTable& language) {
    // A disabled button carries the language's name for doing nothing and the code 0 0 0.
    button.name = language.text(kDisabledText);
    button.code = {0, 0, 0};
    SetButtonMacro(button, nullptr);
}

// The loop settings the manager's radios and count make, and no more device steps than the
// editors let a macro have.
void checkMacroCopy(MacroRecord& macro, const std::string& button, Corrections& out) {
    if (macro.loopType != 1 && macro.loopType != 2 && macro.loopType != 4) {
        out.add(Rule::Macro, button + ": the macro's loop type " + std::to_string(macro.loopType) +
                                 " is none of 1, 2 and 4; it is now 2 (a repeat count)");
        macro.loopType = 2;
    }
    if (macro.loopNum == 0) {
        out.add(Rule::Macro, button + ": the macro's repeat count 0 is now 1");
        macro.loopNum = 1;
    }
    // Cut after the last action the 50 steps allow (the device form counts no further).
    const uint32_t used = std::min<uint32_t>(macro.actionNum, MacroRecord::kMaxActions);
    uint32_t keep = 0;
    int steps = 0;
    // Delays take no device step. keep stops at the key action that would be step kMaxDeviceSteps
    // + 1, so if that action sits at index 60, actions 0 to 59 stay and the rest are cleared.
    for (; keep < used; ++keep) {
        if (!macro.actions[keep].isDelay() && ++steps > MacroRecord::kMaxDeviceSteps) break;
    }
    if (keep == used) return;
    out.add(Rule::Macro, button + ": the macro has more than " +
                             std::to_string(MacroRecord::kMaxDeviceSteps) +
                             " key actions; it now ends after action " + std::to_string(keep));
    for (uint32_t i = keep; i < macro.actionNum; ++i)
        macro.actions[i] = {};
    macro.actionNum = keep;
    // The device step count is derived again from the shortened list, as the reader does after a
    // load.
    macro.commandActionNum = macro.CountDeviceSteps();
}

void checkButtons(ProfileRecord& record, const ProfileRuleContext& context, Corrections& out) {
    constexpr auto kMacro = static_cast<uint8_t>(ButtonFunctionType::Macro);
    for (int n = 0; n < ProfileRecord::kButtons; ++n) {
        ButtonAssignment& button = record.buttons[static_cast<size_t>(n)];
        const std::string which = "button " + std::to_string(n + 1);
        const ButtonCode code = button.code;
        if (code[0] != kMacro) {
            // A non-macro code found in the catalogue skips every macro step below.
            if (IsCatalogueCode(code)) continue;
            disable(button, context.language);
            out.add(Rule::Function, which + ": the code " + hexCode(code) +
                                        " is no function the window assigns; the button is "
                                        "disabled");
            continue;
        }
        // The upload sends a macro button's macro from the library, and disables it when the
        // library has none: said here, before anything is sent.
        if (context.library != nullptr &&
            (button.macroKeyIndex == 0 ||
             !context.library->FindMacroByKeyIndex(button.macroKeyIndex))) {
            // Without a library (nullptr in the context) this check is skipped and the macro
            // stays. A key index of 0 is never looked up and counts as missing.
            out.add(Rule::Function, which + ": its macro (key index " +
                                        std::to_string(button.macroKeyIndex) +
                                        ") is not in the macro library; the button is disabled");
            disable(button, context.language);
            continue;
        }
        // A macro code the catalogue does not hold as it is keeps only its type byte; bytes 1 and
        // 2 become 0.
        if (!IsCatalogueCode(code)) {
            // Bytes 1 and 2 are the upload's to fill in.
            button.code = {kMacro, 0, 0};
            out.add(Rule::Macro, which + ": the macro code " + hexCode(code) +
                                     " holds loop settings the window never makes; it is now " +
                                     hexCode(button.code));
        }
        checkMacroCopy(button.macro, which, out);
    }
    // The left-click rule, as after every assignment: the first button, the mouse's own left
    // button, takes it back.
    if (EnsureLeftClick(record, kFirstButtonSlotControl, context.language) ==
        LeftClickOutcome::LeftClickRestored) {
        // The check comes after every disable above, so it sees the buttons' final codes.
        out.add(Rule::LeftClick, "no button had the left click; button 1 is the left click again");
    }
}

}  // namespace

std::vector<ProfileCorrection> ApplyProfileRules(ProfileRecord& record,
                                                 const ProfileRuleContext& context) {
    Corrections out;
    // Each check works on the record the previous one left, and the buttons' corrections head the
    // list.
    checkButtons(record, context, out);
    checkDpi(record, context.steps, out);
    checkNamedValues(record, out);
    checkPolling(record, out);
    checkLighting(record, out);
    return std::move(out.list);
}

int CorrectionText(ProfileCorrection::Rule rule) {
    switch (rule) {
        case Rule::LeftClick:
            return kLeftClickText;
        case Rule::DpiLevels:
            return kDpiLevelsText;
        case Rule::SleepTime:
            return kSleepTimeText;
        case Rule::Macro:
            return kMacroText;
        case Rule::Function:
            return kFunctionText;
        case Rule::OtherValue:
            break;
    }
    // OtherValue, and any rule value outside the switch, share the generic text.
    return kOtherValueText;
}

Text CorrectionNotice(const ProfileCorrection& correction, const LanguageTable& language) {
    Text text = language.text(CorrectionText(correction.rule));
    // Only the first "%1" is replaced, and a text without one is shown as it stands. Corrections
    // other than named values fill in 0.
    if (const size_t at = text.find(u"%1"); at != Text::npos)
        text.replace(at, 2, formatDec(correction.value));
    return text;
}

}  // namespace vexmo

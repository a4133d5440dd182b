// The rules a profile from a file passes before it takes a slot: those the window's own controls
// keep (one button with the left click, a DPI level switched on, the power-down times the control
// offers, a macro's loop settings) and the range of every other value the window can set. What
// breaks them is set to the nearest value allowed, and each correction is told.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Text.h"

namespace vexmo {

class DpiStepTable;
class LanguageTable;
class MacroLibrary;
struct ProfileRecord;

struct ProfileCorrection {
    // Which rule was broken; the window tells each rule once (its language text below), in this
    // order: the rules of the window's own controls first.
    enum class Rule : uint8_t {
        LeftClick,   // no button had the left click: button 1 has it again
        DpiLevels,   // no level on, an active position past them, a step past the sensor's
        SleepTime,   // the power-down time outside the control's minutes
        Macro,       // a macro button's loop settings or its macro's length
        Function,    // a button code no menu or dialog makes (or a macro the library lacks)
        OtherValue,  // any other value outside what the window sets
    };
    Rule rule = Rule::OtherValue;
    std::string detail;  // one line for the terminal, what was found and what it is now
    long value = 0;      // SleepTime: the minutes it is now
    bool operator==(const ProfileCorrection&) const = default;
};

// What the rules need besides the record: the sensor's steps (no step check while the table is
// empty), the language (the names a corrected button takes) and the library (whether a macro
// button's macro is there; not checked without one).
struct ProfileRuleContext {
    const DpiStepTable& steps;
    const LanguageTable& language;
    const MacroLibrary* library = nullptr;
};

// Corrects the record in place; the corrections in the order they were made. A record that
// passes keeps every value: a number in another form (say "06"), a misspelt key and a polling
// rate's name that is not its rate's are written as the window writes them, which is no
// correction. What was corrected passes again unchanged.
std::vector<ProfileCorrection> ApplyProfileRules(ProfileRecord& record,
                                                 const ProfileRuleContext& context);

// The language text the window shows for a broken rule.
int CorrectionText(ProfileCorrection::Rule rule);
// That text, with a SleepTime correction's minutes put in.
Text CorrectionNotice(const ProfileCorrection& correction, const LanguageTable& language);

}  // namespace vexmo

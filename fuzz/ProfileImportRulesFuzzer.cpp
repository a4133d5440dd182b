// Feeds arbitrary bytes to the profile import (the one the window's menu and vexmoctl share) and
// checks what it lets into a slot: every rule the window's own changes keep holds, and the rules
// find nothing more to correct in what they corrected. The first byte chooses the sensor.
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzFiles.h"
#include "base/UserText.h"
#include "buttons/ButtonCatalogue.h"
#include "macros/MacroLibrary.h"
#include "performance/DpiLevelRules.h"
#include "settings/ConfigModel.h"
#include "settings/ProfileActions.h"

namespace {

using namespace vexmo;

// The first input byte, taken modulo these twelve ids, picks the sensor; an empty input takes the
// first id, and a first byte of 13 takes 13 % 12 = 1, the second id.
constexpr uint16_t kSensors[] = {0x3104, 0x3212, 0x3311, 0x3325, 0x3327, 0x3335,
                                 0x3360, 0x3370, 0x3389, 0x3395, 0x3399, 0x0000};

// A broken rule aborts, so the fuzzer reports it as a crash with the input that caused it.
void check(bool holds) {
    if (!holds) std::abort();
}

// Empty text passes; otherwise the first character IsLineBreaking accepts fails it.
bool hasNoLineBreak(TextView text) {
    for (const char16_t c : text)
        if (IsLineBreaking(c)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string input = fuzz::ScratchPath("import.psf");
    // Built once and kept for every run, with one macro, so that imported macro buttons have a key
    // index the rules can resolve.
    static MacroLibrary* library = [] {
        auto* made = new MacroLibrary;
        MacroLocation at;
        made->AddMacro(u"Burst", at);  // key index 1
        return made;
    }();
    fuzz::WriteBytes(input, data, size);

    ConfigModel model;
    model.settings.ResetToDefaults("/nowhere/");
    model.language.set(20, u"Left click");
    model.language.set(34, u"Disabled");
    model.sensorId = kSensors[size > 0 ? data[0] % std::size(kSensors) : 0];
    model.BuildDpiSteps();
    // A copy of slot 1 from before the import, so that a refused import can be shown to leave the
    // slot untouched.
    const ProfileRecord before = model.profiles[1];
    const ProfileImport imported = ImportProfileFile(model, 1, input, library);
    const ProfileRecord& r = model.profiles[1];
    if (!imported) {
        check(r == before);
        check(imported.corrections.empty());
        return 0;
    }
    for (const ProfileCorrection& correction : imported.corrections)
        check(!correction.detail.empty());

    int leftClicks = 0;
    for (const ButtonAssignment& button : r.buttons) {
        check(IsCatalogueCode(button.code));
        check(hasNoLineBreak(button.name));
        // Buttons whose code begins 0x10, 0x01 are counted; the rules must leave at least one.
        if (button.code[0] == 0x10 && button.code[1] == 0x01) ++leftClicks;
        // A button with code byte 0x90 carries a macro, whose key index must name a macro in the
        // library and whose loop and step counts must be in range.
        if (button.code[0] == 0x90) {
            check(library->FindMacroByKeyIndex(button.macroKeyIndex).has_value());
            const MacroRecord& macro = button.macro;
            check(macro.loopType == 1 || macro.loopType == 2 || macro.loopType == 4);
            check(macro.loopNum >= 1);
            check(macro.actionNum <= MacroRecord::kMaxActions);
            check(macro.CountDeviceSteps() <= MacroRecord::kMaxDeviceSteps);
        }
    }
    check(leftClicks >= 1);
    check(r.dpiOffOnFlag != 0);
    // The level counts only enabled levels: a flag of 0b1011 enables three, so the level must be
    // 0, 1 or 2.
    check(r.currentDpiLevel < std::popcount(r.dpiOffOnFlag));
    for (const uint16_t step : r.xySetting)
        check(model.dpiSteps.count() == 0 || step < model.dpiSteps.count());
    const long sleep = r.number(kPowerDownTime);
    check(sleep >= kMinSleepMinutes && sleep <= kMaxSleepMinutes);
    for (const NamedValueIndex on :
         {kMoveLightingOnOffMode, kMotionWakeup, kAccelerationEnable, kScrollWheelPageEnable}) {
        const long value = r.number(on);
        check(value == 0 || value == 1);
    }
    const long lift = r.number(kLiftDetectionHeight);
    check(lift == 1 || lift == 2);
    const long debounce = r.number(kKeyDebounce);
    // Debounce is even, from 0 to 62.
    check(debounce >= 0 && debounce <= 62 && debounce % 2 == 0);
    check(r.pollingRateValue[0] <= 3 && r.pollingRateValue[1] == 0 && r.pollingRateValue[2] == 0);
    check(r.lighting1ModeValue[0] < ProfileRecord::kModes);
    for (int m = 0; m < ProfileRecord::kModes; ++m) {
        check(r.lighting1Speed[m] <= 2 && r.lighting1Brightness[m] <= 3);
        check(r.lighting1Direction[m] <= 1);
    }
    check(hasNoLineBreak(r.value(kProfileName)));

    // Corrected once, nothing is left to correct.
    ProfileRecord again = r;
    // Running the rules a second time on their own output must find nothing and change nothing.
    check(ApplyProfileRules(again, {model.dpiSteps, model.language, library}).empty());
    check(again == r);
    return 0;
}

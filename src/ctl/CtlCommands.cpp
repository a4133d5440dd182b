/*
 * Runs each vexmoctl command on a CtlTarget and turns the outcome into a CtlResult made of an exit
 * code, stdout text and stderr text. RunCommand parses the words and refuses bad usage. When the
 * command's shape needs a mouse and no handle is open, it stops with mouseMissing; otherwise it
 * dispatches to one handler per command. Reading handlers build a QJsonObject and a text form side
 * by side, and request.json picks which one is returned. Changing handlers check their operands
 * and edit the model, then call the target's Apply, ProfileImported or Restore and turn the
 * SaveReport into the result through saved.
 */
#include "ctl/CtlCommands.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>

#include "base/UserText.h"
#include "buttons/AssignmentRules.h"
#include "buttons/FunctionNames.h"
#include "ctl/CtlTarget.h"
#include "device/ConfigUploader.h"
#include "device/DeviceSession.h"
#include "macros/MacroLibrary.h"
#include "performance/DpiLevelRules.h"
#include "settings/ConfigModel.h"
#include "settings/ProfileActions.h"
#include "settings/ProfileFile.h"
#include "settings/ProfileImportRules.h"

namespace vexmo {

namespace {

using Args = std::vector<std::string>;

// Every refusal in this file goes through here, so each one carries its reason in CtlRefused's
// form.
CtlResult refused(const std::string& reason) {
    return CtlRefused(reason);
}

CtlResult done(std::string out = {}) {
    // Keeps the stdout rule of CtlResult: "ok" becomes "ok\n", a text already ending in a line
    // feed is left alone, and an empty text stays empty so nothing is printed.
    if (!out.empty() && out.back() != '\n') out += '\n';
    return {kCtlDone, std::move(out), {}};
}

// A change the files did not take: status 1, the files named.
CtlResult unsaved(const std::string& what, const SaveReport& report) {
    // The message names every failed path, and adds the retry note only when report.retried is
    // set.
    return refused(what + ", but " + JoinPaths(report.failed) + " could not be written" +
                   (report.retried ? "; the window keeps trying" : ""));
}

// The outcome of a change once the target has applied and saved it.
CtlResult saved(const SaveReport& report, const std::string& what = "the change was made") {
    // A change that was applied and fully saved succeeds with no output at all.
    return report.ok() ? CtlResult{kCtlDone, {}, {}} : unsaved(what, report);
}

CtlResult mouseMissing(CtlTarget& target) {
    const auto& unopenable = target.session().link().unopenable();
    // A mouse that was found but could not be opened gets its own status and names only the first
    // such path; only when none was found at all is it plain "no mouse".
    if (!unopenable.empty())
        return {kCtlCannotOpen,
                {},
                "vexmoctl: the mouse is at " + TerminalSafe(unopenable.front()) +
                    " but cannot be opened; install the udev rule 70-vexmo.rules (see the "
                    "README)\n"};
    return {kCtlNoMouse, {}, "vexmoctl: no mouse found\n"};
}

std::string notListed(int number) {
    // The number is the 1-based one the user typed, not the 0-based slot.
    return "profile " + std::to_string(number) + " is not in the list (see profile list)";
}

CtlResult json(const QJsonObject& object) {
    return done(QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString());
}

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}
QString qs(const Text& text) {
    return QString::fromStdU16String(text);
}

std::string colourText(Colour colour) {
    // Eight bytes hold the six hex digits and the terminator; for example, red 255, green 0 and
    // blue 16 give "ff0010".
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", redOf(colour), greenOf(colour),
                  blueOf(colour));
    return text;
}

std::string hex4(unsigned value) {
    char text[8];
    // The mask keeps the text at four digits, so the buffer never overflows; 0x12345 prints as
    // "2345".
    std::snprintf(text, sizeof text, "%04x", value & 0xFFFF);
    return text;
}

const char* chargingText(uint8_t charging) {
    // Only 1 and 2 have their own words; 0 and any other value read as discharging.
    switch (charging) {
        case 1:
            return "charging";
        case 2:
            return "full";
        default:
            return "discharging";
    }
}

// --- reading commands ---

// A name as the terminal shows it: a control character from a file would move the cursor,
// clear the screen or split the line, so each shows as a space.
std::string printable(TextView name) {
    return toUtf8(LineSafe(name));
}

QJsonObject profileSummary(const ConfigModel& model, int slot) {
    // The caller passes a 0-based slot within profiles; the JSON number is slot + 1.
    return QJsonObject{{"number", slot + 1},
                       {"name", qs(model.profiles[static_cast<size_t>(slot)].value(kProfileName))},
                       {"current", slot == model.currentSlot()}};
}

CtlResult status(const CtlRequest& request, CtlTarget& target) {
    const ConfigModel& model = target.model();
    DeviceLink& link = target.session().link();
    const DeviceStatus& state = target.session().status();
    // Connected means at least one handle is open. This can be false while devices are present but
    // cannot be opened.
    const bool connected = link.anyHandleOpen();

    QJsonArray devices;
    std::string text;
    for (int product = 0; product < kProductCount; ++product) {
        // Products that are absent are skipped. A present product that cannot be opened is still
        // listed, with open false and "(cannot be opened)".
        if (!link.present(product)) continue;
        const bool open = link.featureHandle(product) != nullptr;
        devices.append(QJsonObject{{"product", qs(hex4(kMouseProducts[product]))},
                                   {"path", qs(link.featurePath(product))},
                                   {"open", open}});
        text += "device: 248a:" + hex4(kMouseProducts[product]) + " " + link.featurePath(product) +
                (open ? "" : " (cannot be opened)") + "\n";
    }
    QJsonObject object{{"devices", devices}, {"connected", connected}};
    // Battery and charging come from the session's status, so they are reported only while a
    // handle is open. "device: none" is printed only when nothing is present at all.
    if (connected) {
        object["battery"] = state.battery;
        object["charging"] = chargingText(state.charging);
        text += "battery: " + std::to_string(state.battery) + " % (" +
                chargingText(state.charging) + ")\n";
    } else if (devices.isEmpty()) {
        text += "device: none\n";
    }
    // The sensor and the profile come from the model, so they are shown even without a mouse.
    object["sensor"] = qs("0x" + hex4(model.sensorId));
    object["profile"] = profileSummary(model, model.currentSlot());
    text += "sensor: 0x" + hex4(model.sensorId) + "\n";
    text += "profile: " + std::to_string(model.currentSlot() + 1) + " " +
            printable(model.currentProfile().value(kProfileName)) + "\n";

    CtlResult result = request.json ? json(object) : done(text);
    if (!connected) {
        // What is known is still printed; the status and message say why the mouse is missing.
        CtlResult missing = mouseMissing(target);
        // Only the code and err are replaced. The output built above stays, so a script still gets
        // the file-side facts along with a non-zero status.
        result.code = missing.code;
        result.err = std::move(missing.err);
    }
    return result;
}

CtlResult show(const CtlRequest& request, const CtlParsed& parsed, CtlTarget& target) {
    const ConfigModel& model = target.model();
    // The --profile option is a 0-based slot, compared against currentSlot; without it, the
    // current profile is shown.
    const int slot = parsed.profileOption.value_or(model.currentSlot());
    if (!IsListed(model, slot)) return refused(notListed(slot + 1));
    const ProfileRecord& profile = model.profiles[static_cast<size_t>(slot)];
    // The stored index is capped at 3, so any value above 3 shows as entry 3 of kPollingRates.
    const int polling = kPollingRates[std::min<int>(profile.pollingRateValue[0], 3)];
    // Active is a 0-based level index, compared against k below for the "*" mark and reported as
    // active + 1 in JSON.
    const int active = DpiStepTable::LevelOfPosition(profile.dpiOffOnFlag, profile.currentDpiLevel);
    // Height 1 is near and any other value shows as far, matching what liftoff stores (1 near, 2
    // far).
    const bool near = profile.number(kLiftDetectionHeight) == 1;
    // Only a sensor with the lift-off setting has a value to show (and to set with liftoff).
    const bool liftOff = model.dpiSteps.capability();

    QJsonArray levels;
    std::string dpiText;
    for (int k = 0; k < ProfileRecord::kDpiLevels; ++k) {
        // Bit k of the flag switches level k + 1; a flag of 0b0101 turns on levels 1 and 3.
        const bool enabled = (profile.dpiOffOnFlag >> k) & 1;
        // xySetting holds a step index, which the model's DPI step table turns into the resolution
        // shown.
        const auto dpi = model.dpiSteps.resolution(profile.xySetting[k]);
        levels.append(QJsonObject{{"level", k + 1},
                                  {"enabled", enabled},
                                  {"dpi", static_cast<int>(dpi)},
                                  {"colour", qs(colourText(profile.dpiLevelIndication[k]))}});
        dpiText += "  " + std::string(k == active ? "*" : " ") + std::to_string(k + 1) + " " +
                   (enabled ? "on " : "off") + " " + std::to_string(dpi) + " #" +
                   colourText(profile.dpiLevelIndication[k]) + "\n";
    }
    QJsonArray buttons;
    std::string buttonText;
    for (int n = 0; n < ProfileRecord::kButtons; ++n) {
        const ButtonAssignment& button = profile.buttons[static_cast<size_t>(n)];
        // The same function text goes into both JSON and text. The button's own name appears only
        // in JSON.
        const std::string function = StableFunctionName(button, target.library());
        buttons.append(
            QJsonObject{{"button", n + 1}, {"function", qs(function)}, {"name", qs(button.name)}});
        buttonText += "  " + std::to_string(n + 1) + " " + printable(fromUtf8(function)) + "\n";
    }
    QJsonObject object{
        {"profile", profileSummary(model, slot)},
        {"polling", polling},
        {"dpi", QJsonObject{{"active", active + 1}, {"levels", levels}}},
        {"sleep", static_cast<int>(profile.number(kPowerDownTime))},
        {"wakeup", profile.number(kMotionWakeup) == 1},
        {"lightingMoving", profile.number(kMoveLightingOnOffMode) == 1},
        {"buttons", buttons},
    };
    // The key is absent, not null, when the sensor has no lift-off setting, just as the text line
    // is left out.
    if (liftOff) object["liftoff"] = near ? "near" : "far";
    if (request.json) return json(object);
    const auto onOffText = [](bool on) { return std::string(on ? "on" : "off"); };
    return done("profile: " + std::to_string(slot + 1) + " " +
                printable(profile.value(kProfileName)) + "\npolling: " + std::to_string(polling) +
                " Hz\ndpi (* active):\n" + dpiText +
                "sleep: " + std::to_string(profile.number(kPowerDownTime)) + " min\n" +
                (liftOff ? std::string("liftoff: ") + (near ? "near" : "far") + "\n" : "") +
                "wakeup: " + onOffText(profile.number(kMotionWakeup) == 1) +
                "\nlighting-moving: " + onOffText(profile.number(kMoveLightingOnOffMode) == 1) +
                "\nbuttons:\n" + buttonText);
}

CtlResult profileList(const CtlRequest& request, CtlTarget& target) {
    const ConfigModel& model = target.model();
    QJsonArray profiles;
    std::string text;
    // Deleted profiles are not listed, so numbers can have gaps; "* " marks the current one.
    for (const int slot : ListedSlots(model)) {
        profiles.append(profileSummary(model, slot));
        text += std::string(slot == model.currentSlot() ? "* " : "  ") + std::to_string(slot + 1) +
                " " + printable(model.profiles[static_cast<size_t>(slot)].value(kProfileName)) +
                "\n";
    }
    if (request.json) return json(QJsonObject{{"profiles", profiles}});
    return done(text);
}

CtlResult macroList(const CtlRequest& request, CtlTarget& target) {
    QJsonArray macros;
    std::string text;
    for (const MacroEntry& entry : MacroEntries(target.library())) {
        // The action count comes from the entry's macro; the text form lists the paths only.
        macros.append(QJsonObject{{"name", qs(entry.path)},
                                  {"actions", static_cast<int>(entry.item->macro->actionNum)}});
        text += printable(fromUtf8(entry.path)) + "\n";
    }
    if (request.json) return json(QJsonObject{{"macros", macros}});
    return done(text);
}

// A listed profile's slot (0-based) from its number, or the refusal: an unlisted slot is a
// deleted profile, which the next "new profile" resets.
std::optional<int> listedSlot(const std::string& word, CtlTarget& target, CtlResult& refusal) {
    std::string reason;
    // The range check is on the 1-based number the user typed; only after it passes is IsListed
    // asked about the 0-based slot.
    const auto n = CtlRanged(word, 1, ConfigModel::kSlots, "the profile", reason);
    if (!n) {
        refusal = refused(reason);
        return std::nullopt;
    }
    if (!IsListed(target.model(), *n - 1)) {
        refusal = refused(notListed(*n));
        return std::nullopt;
    }
    // On success the refusal argument is left untouched, so callers read it only when the result
    // is empty.
    return *n - 1;
}

CtlResult profileExport(const CtlParsed& parsed, CtlTarget& target) {
    CtlResult refusal;
    const auto slot = listedSlot(parsed.operands[0], target, refusal);
    if (!slot) return refusal;
    // The first operand is the profile number and the second is the file; the model is only read,
    // so nothing is uploaded or saved.
    const std::string path = FileOperand(parsed.operands[1]);
    if (!SaveProfileFile(target.model().profiles[static_cast<size_t>(*slot)], path))
        return refused("cannot write " + path);
    return done();
}

// --- changing commands ---

CtlResult profileImport(const CtlParsed& parsed, CtlTarget& target) {
    // The slot must be listed before anything else is checked, so an unlisted number is refused
    // even without a mouse.
    CtlResult refusal;
    const auto slot = listedSlot(parsed.operands[0], target, refusal);
    if (!slot) return refusal;
    const std::string number = std::to_string(*slot + 1);
    // The current profile is what the mouse runs: it must be there to receive it.
    if (*slot == target.model().currentSlot() && !target.session().link().anyHandleOpen())
        return mouseMissing(target);
    // The mouse check comes before the file is read, so a refused import leaves the slot
    // untouched.
    const std::string path = FileOperand(parsed.operands[1]);
    const ProfileImport imported =
        ImportProfileFile(target.model(), *slot, path, &target.library());
    // A failed import leaves nothing to save, so the target is never called.
    if (!imported) return refused(path + " is not a profile file (or cannot be read)");
    // The success text is used only if the save fails, to say the import itself happened.
    CtlResult result = saved(target.ProfileImported(*slot), "profile " + number + " was imported");
    // Told after the outcome, one line each; the import itself was done.
    std::string told;
    for (const ProfileCorrection& correction : imported.corrections)
        told += "vexmoctl: profile " + number + ": corrected: " + TerminalSafe(correction.detail) +
                "\n";
    // Corrections come before any save-failure line, so stderr reads in the order things happened.
    result.err = told + result.err;
    return result;
}

CtlResult profileSwitch(const CtlParsed& parsed, CtlTarget& target) {
    std::string reason;
    // The number is range-checked first, and SwitchToSlot then refuses a deleted profile.
    const auto n = CtlRanged(parsed.operands[0], 1, ConfigModel::kSlots, "the profile", reason);
    if (!n) return refused(reason);
    if (!SwitchToSlot(target.model(), *n - 1)) return refused(notListed(*n));
    // Every group: the shadows keep it to what differs, and the new profile's power and wake-up
    // settings reach the mouse too.
    return saved(target.Apply(kUploadAll, false));
}

// Turns the typed 1-based level into an index; "3" gives 2, and "0" or anything past kDpiLevels is
// refused with CtlRanged's reason.
std::optional<int> dpiLevel(const std::string& word, std::string& reason) {
    const auto level = CtlRanged(word, 1, ProfileRecord::kDpiLevels, "the DPI level", reason);
    return level ? std::optional<int>(*level - 1) : std::nullopt;
}

CtlResult dpi(const CtlParsed& parsed, CtlTarget& target) {
    ConfigModel& model = target.model();
    ProfileRecord& profile = model.currentProfile();
    // The second word picks the action: level, enable or disable, set, and anything else reaching
    // the end is colour.
    const std::string& verb = parsed.shape->words[1];
    std::string reason;
    const auto level = dpiLevel(parsed.operands[0], reason);
    if (!level) return refused(reason);
    const std::string levelText = std::to_string(*level + 1);

    if (verb == "level") {
        // Only a level that is switched on can become active; the check runs on the profile before
        // any upload.
        if (!ActivateDpiLevel(profile, *level))
            return refused("DPI level " + levelText + " is switched off");
        return saved(target.Apply(kUploadPerformance, false));
    }
    if (verb == "enable" || verb == "disable") {
        switch (SwitchDpiLevel(profile, *level, verb == "enable")) {
            // An unchanged level returns success with no upload and no save. A real change is sent
            // as a page write.
            case DpiSwitchOutcome::LastLevelKept:
                return refused("DPI level " + levelText +
                               " is the last one switched on and stays on");
            case DpiSwitchOutcome::Unchanged:
                return done();
            case DpiSwitchOutcome::Changed:
                return saved(target.Apply(kUploadPerformance, true));
        }
    }
    if (verb == "set") {
        const int count = model.dpiSteps.count();
        // Without a known step table there is no range to check against, so set is refused
        // outright.
        if (count <= 0) return refused("the sensor's DPI steps are unknown");
        const auto value = CtlNumber(parsed.operands[1]);
        const auto lowest = model.dpiSteps.resolution(0);
        const auto highest = model.dpiSteps.resolution(count - 1);
        // The typed value must be a number between the lowest and highest step; with steps from
        // 100 to 26000, "50" or "abc" is refused and echoed back.
        if (!value || *value < static_cast<long>(lowest) || *value > static_cast<long>(highest))
            return refused("DPI must be " + std::to_string(lowest) + " to " +
                           std::to_string(highest) + " for this sensor, not \"" +
                           parsed.operands[1] + "\"");
        // The resolution is turned into a step index, which is what xySetting stores.
        const int step = StepForResolution(model.dpiSteps, count, *value);
        profile.xySetting[static_cast<size_t>(*level)] = static_cast<uint16_t>(step);
        return saved(target.Apply(kUploadPerformance, false));
    }
    // colour
    const auto colour = CtlColour(parsed.operands[1]);
    // The operand is echoed back as typed, so the user sees exactly what was rejected.
    if (!colour)
        return refused("the colour must be six hex digits RRGGBB, not \"" + parsed.operands[1] +
                       "\"");
    profile.dpiLevelIndication[static_cast<size_t>(*level)] = *colour;
    return saved(target.Apply(kUploadPerformance, false));
}

CtlResult sensorSetting(const CtlParsed& parsed, CtlTarget& target) {
    ConfigModel& model = target.model();
    ProfileRecord& profile = model.currentProfile();
    // The first word picks the setting. Each branch sets report, and any command not matched above
    // falls into the on/off branch.
    const std::string& command = parsed.shape->words[0];
    const std::string& word = parsed.operands[0];
    std::string reason;
    SaveReport report;
    if (command == "polling") {
        const auto hz = CtlNumber(word);
        // A word that is not a number has no index, so text and unlisted rates share one refusal.
        const auto index = hz ? PollingIndexOfRate(*hz) : std::nullopt;
        if (!index)
            return refused("the polling rate must be 125, 250, 500 or 1000, not \"" + word + "\"");
        SetPollingRate(profile, *index);
        report = target.Apply(kUploadPerformance, false);
    } else if (command == "sleep") {
        const auto minutes =
            CtlRanged(word, kMinSleepMinutes, kMaxSleepMinutes, "the sleep time (minutes)", reason);
        if (!minutes) return refused(reason);
        profile.setPowerDownTime(*minutes);
        report = target.Apply(kUploadPower, false);
    } else if (command == "liftoff") {
        // The word is checked before the sensor, so a bad word is refused the same way on any
        // mouse.
        if (word != "near" && word != "far")
            return refused("liftoff takes near or far, not \"" + word + "\"");
        if (!model.dpiSteps.capability())
            return refused("this sensor has no lift-off distance setting");
        // Near is stored as 1 and far as 2; the change goes out as a page write.
        profile.setNumber(kLiftDetectionHeight, word == "near" ? 1 : 2);
        report = target.Apply(kUploadPerformance, true);
    } else {
        const auto on = CtlOnOff(word);
        if (!on) return refused(command + " takes on or off, not \"" + word + "\"");
        if (command == "wakeup") {
            profile.setMotionWakeup(*on ? 1 : 0);
            report = target.Apply(kUploadMotionWakeup, false);
        } else {
            profile.setMoveLighting(*on ? 1 : 0);
            report = target.Apply(kUploadPower, false);
        }
    }
    return saved(report);
}

CtlResult button(const CtlParsed& parsed, CtlTarget& target) {
    ConfigModel& model = target.model();
    std::string reason;
    // The first operand is the 1-based button number, and the rest is the function, parsed with
    // the model's language and the macro library.
    const auto n = CtlRanged(parsed.operands[0], 1, ProfileRecord::kButtons, "the button", reason);
    if (!n) return refused(reason);
    const Args words(parsed.operands.begin() + 1, parsed.operands.end());
    const FunctionParse function = ParseFunction(words, model.language, target.library());
    if (!function.choice) return refused(function.error);

    // Tried on a copy first: a function that would leave no button with the left click is
    // refused, and nothing changes.
    const int slot = kFirstButtonSlotControl + *n - 1;
    // The slot is offset from kFirstButtonSlotControl, so button 1 is that control slot.
    const FunctionChoice& choice = *function.choice;
    ProfileRecord trial = model.currentProfile();
    StoreAssignment(trial, slot, choice.function.name, choice.function.code, choice.macro);
    // If the trial had to restore the left click, the new function would have removed the last
    // one; the copy is dropped and the model keeps its old profile.
    if (EnsureLeftClick(trial, slot, model.language) == LeftClickOutcome::LeftClickRestored)
        return refused("button " + std::to_string(*n) +
                       " is the only one with the left click; give another button the left "
                       "click first");
    // Only a trial that passed replaces the current profile, and only then is anything uploaded or
    // saved.
    model.currentProfile() = std::move(trial);
    return saved(target.Apply(kUploadButtons, false));
}

CtlResult reset(const CtlParsed& parsed, CtlTarget& target) {
    // Only the exact word "--yes" confirms; anything else refuses with the command that would.
    if (parsed.operands[0] != "--yes")
        return refused(
            "reset restores the factory settings of the mouse and the current "
            "profile; confirm with: vexmoctl reset --yes");
    return saved(target.Restore(), "the mouse and the profile were reset");
}

}  // namespace

CtlResult RunCommand(const CtlRequest& request, CtlTarget& target) {
    const CtlParsed parsed = ParseCommand(request.args);
    if (!parsed.shape) return refused(parsed.error);
    // The mouse is checked only for shapes that need it; status and the reading commands still
    // answer from the files.
    if (parsed.shape->needsMouse && !target.session().link().anyHandleOpen())
        return mouseMissing(target);
    if (parsed.is("status")) return status(request, target);
    if (parsed.is("show")) return show(request, parsed, target);
    if (parsed.is("profile", "list")) return profileList(request, target);
    if (parsed.is("profile", "switch")) return profileSwitch(parsed, target);
    if (parsed.is("profile", "export")) return profileExport(parsed, target);
    if (parsed.is("profile", "import")) return profileImport(parsed, target);
    if (parsed.is("macro")) return macroList(request, target);
    if (parsed.is("dpi")) return dpi(parsed, target);
    if (parsed.is("button")) return button(parsed, target);
    if (parsed.is("reset")) return reset(parsed, target);
    // Every other shape that parsed lands here: polling, sleep, liftoff, wakeup and moving
    // lighting.
    return sensorSetting(parsed, target);
}

}  // namespace vexmo

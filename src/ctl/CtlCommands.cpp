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

namespace vexmo {

namespace {

using Args = std::vector<std::string>;

CtlResult refused(const std::string& reason) {
    return {kCtlRefused, {}, "vexmoctl: " + reason + "\n"};
}

CtlResult done(std::string out = {}) {
    if (!out.empty() && out.back() != '\n') out += '\n';
    return {kCtlDone, std::move(out), {}};
}

// A change the files did not take: status 1, the files named.
CtlResult unsaved(const std::string& what, const SaveReport& report) {
    return refused(what + ", but " + JoinPaths(report.failed) + " could not be written" +
                   (report.retried ? "; the window keeps trying" : ""));
}

// The outcome of a change once the target has applied and saved it.
CtlResult saved(const SaveReport& report, const std::string& what = "the change was made") {
    return report.ok() ? CtlResult{kCtlDone, {}, {}} : unsaved(what, report);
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

std::optional<long> number(const std::string& word) {
    if (word.empty() || word.size() > 9) return std::nullopt;
    for (const char c : word)
        if (c < '0' || c > '9') return std::nullopt;
    return std::stol(word);
}

// A number from first to last, or the reason it is not one.
std::optional<int> ranged(const std::string& word, int first, int last, const char* what,
                          std::string& reason) {
    const auto value = number(word);
    if (!value || *value < first || *value > last) {
        reason = std::string(what) + " must be " + std::to_string(first) + " to " +
                 std::to_string(last) + ", not \"" + word + "\"";
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

std::optional<bool> onOff(const std::string& word) {
    if (word == "on") return true;
    if (word == "off") return false;
    return std::nullopt;
}

std::optional<Colour> parseColour(std::string word) {
    if (!word.empty() && word[0] == '#') word.erase(0, 1);
    if (word.size() != 6) return std::nullopt;
    unsigned rgb = 0;
    for (const char c : word) {
        const int digit = (c >= '0' && c <= '9')   ? c - '0'
                          : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                          : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                   : -1;
        if (digit < 0) return std::nullopt;
        rgb = rgb << 4 | static_cast<unsigned>(digit);
    }
    return makeColour(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                      static_cast<uint8_t>(rgb));
}

std::string colourText(Colour colour) {
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", redOf(colour), greenOf(colour),
                  blueOf(colour));
    return text;
}

std::string hex4(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04x", value & 0xFFFF);
    return text;
}

const char* chargingText(uint8_t charging) {
    switch (charging) {
        case 1:
            return "charging";
        case 2:
            return "full";
        default:
            return "discharging";
    }
}

// --- the shapes of the commands ---

struct Shape {
    std::vector<std::string> words;  // the fixed leading words
    size_t operands;                 // how many operands follow
    bool moreOperands;               // the last operand may be several words (function, macro)
    bool readOnly;
    bool needsMouse;
    const char* usage;
};

const Shape kShapes[] = {
    {{"status"}, 0, false, true, false, "status"},
    {{"show"}, 0, false, true, false, "show [--profile N]"},
    {{"profile", "list"}, 0, false, true, false, "profile list"},
    {{"profile", "switch"}, 1, false, false, true, "profile switch N"},
    {{"profile", "export"}, 2, false, true, false, "profile export N FILE"},
    {{"profile", "import"}, 2, false, false, false, "profile import N FILE"},
    {{"dpi", "level"}, 1, false, false, true, "dpi level N"},
    {{"dpi", "set"}, 2, false, false, true, "dpi set LEVEL VALUE"},
    {{"dpi", "enable"}, 1, false, false, true, "dpi enable LEVEL"},
    {{"dpi", "disable"}, 1, false, false, true, "dpi disable LEVEL"},
    {{"dpi", "colour"}, 2, false, false, true, "dpi colour LEVEL RRGGBB"},
    {{"dpi", "color"}, 2, false, false, true, "dpi color LEVEL RRGGBB"},
    {{"polling"}, 1, false, false, true, "polling 125|250|500|1000"},
    {{"sleep"}, 1, false, false, true, "sleep MINUTES"},
    {{"liftoff"}, 1, false, false, true, "liftoff near|far"},
    {{"wakeup"}, 1, false, false, true, "wakeup on|off"},
    {{"lighting-moving"}, 1, false, false, true, "lighting-moving on|off"},
    {{"button"}, 2, true, false, true, "button N FUNCTION"},
    {{"macro", "list"}, 0, false, true, false, "macro list"},
    {{"reset"}, 1, false, false, true, "reset --yes"},
};

struct Parsed {
    const Shape* shape = nullptr;
    Args operands;
    std::optional<int> profileOption;  // show --profile N (0-based slot)
    std::string error;
};

Parsed parse(const Args& input) {
    Parsed parsed;
    Args args;
    for (size_t i = 0; i < input.size(); ++i) {
        if (input[i] == "--profile" && !input.empty() && input[0] == "show") {
            if (i + 1 >= input.size()) {
                parsed.error = "--profile needs a profile number";
                return parsed;
            }
            std::string reason;
            const auto n = ranged(input[++i], 1, ConfigModel::kSlots, "the profile", reason);
            if (!n) {
                parsed.error = reason;
                return parsed;
            }
            parsed.profileOption = *n - 1;
            continue;
        }
        args.push_back(input[i]);
    }
    if (args.empty()) {
        parsed.error = "no command given (see vexmoctl --help)";
        return parsed;
    }
    for (const Shape& shape : kShapes) {
        if (args.size() < shape.words.size() ||
            !std::equal(shape.words.begin(), shape.words.end(), args.begin()))
            continue;
        Args operands(args.begin() + static_cast<long>(shape.words.size()), args.end());
        const bool fits = shape.moreOperands ? operands.size() >= shape.operands
                                             : operands.size() == shape.operands;
        if (!fits) {
            parsed.error = "usage: vexmoctl " + std::string(shape.usage);
            return parsed;
        }
        parsed.shape = &shape;
        parsed.operands = std::move(operands);
        return parsed;
    }
    std::string words = args[0];
    if (args.size() > 1 && (args[0] == "profile" || args[0] == "dpi" || args[0] == "macro"))
        words += " " + args[1];
    parsed.error = "unknown command \"" + words + "\" (see vexmoctl --help)";
    return parsed;
}

// --- reading commands ---

// A name as the terminal shows it: a control character from a file would move the cursor,
// clear the screen or split the line, so each shows as a space.
std::string printable(TextView name) {
    return toUtf8(LineSafe(name));
}

QJsonObject profileSummary(const ConfigModel& model, int slot) {
    return QJsonObject{{"number", slot + 1},
                       {"name", qs(model.profiles[static_cast<size_t>(slot)].value(kProfileName))},
                       {"current", slot == model.currentSlot()}};
}

CtlResult status(const CtlRequest& request, CtlTarget& target) {
    const ConfigModel& model = target.model();
    DeviceLink& link = target.session().link();
    const DeviceStatus& state = target.session().status();
    const bool connected = link.anyHandleOpen();

    QJsonArray devices;
    std::string text;
    for (int product = 0; product < kProductCount; ++product) {
        if (!link.present(product)) continue;
        const bool open = link.featureHandle(product) != nullptr;
        devices.append(QJsonObject{{"product", qs(hex4(kMouseProducts[product]))},
                                   {"path", qs(link.featurePath(product))},
                                   {"open", open}});
        text += "device: 248a:" + hex4(kMouseProducts[product]) + " " + link.featurePath(product) +
                (open ? "" : " (cannot be opened)") + "\n";
    }
    QJsonObject object{{"devices", devices}, {"connected", connected}};
    if (connected) {
        object["battery"] = state.battery;
        object["charging"] = chargingText(state.charging);
        text += "battery: " + std::to_string(state.battery) + " % (" +
                chargingText(state.charging) + ")\n";
    } else if (devices.isEmpty()) {
        text += "device: none\n";
    }
    object["sensor"] = qs("0x" + hex4(model.sensorId));
    object["profile"] = profileSummary(model, model.currentSlot());
    text += "sensor: 0x" + hex4(model.sensorId) + "\n";
    text += "profile: " + std::to_string(model.currentSlot() + 1) + " " +
            printable(model.currentProfile().value(kProfileName)) + "\n";

    CtlResult result = request.json ? json(object) : done(text);
    if (!connected) {
        const bool unopenable = !link.unopenable().empty();
        result.code = unopenable ? kCtlCannotOpen : kCtlNoMouse;
        result.err = unopenable ? "vexmoctl: the mouse is at " + link.unopenable().front() +
                                      " but cannot be opened; install the udev rule "
                                      "70-vexmo.rules (see the README)\n"
                                : "vexmoctl: no mouse found\n";
    }
    return result;
}

CtlResult show(const CtlRequest& request, const Parsed& parsed, CtlTarget& target) {
    const ConfigModel& model = target.model();
    const int slot = parsed.profileOption.value_or(model.currentSlot());
    const ProfileRecord& profile = model.profiles[static_cast<size_t>(slot)];
    const int polling = kPollingRates[std::min<int>(profile.pollingRateValue[0], 3)];
    const int active = DpiStepTable::LevelOfPosition(profile.dpiOffOnFlag, profile.currentDpiLevel);
    const bool near = profile.number(kLiftDetectionHeight) == 1;

    QJsonArray levels;
    std::string dpiText;
    for (int k = 0; k < ProfileRecord::kDpiLevels; ++k) {
        const bool enabled = (profile.dpiOffOnFlag >> k) & 1;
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
        const std::string function = StableFunctionName(button, target.library());
        buttons.append(
            QJsonObject{{"button", n + 1}, {"function", qs(function)}, {"name", qs(button.name)}});
        buttonText += "  " + std::to_string(n + 1) + " " + printable(fromUtf8(function)) + "\n";
    }
    const QJsonObject object{
        {"profile", profileSummary(model, slot)},
        {"polling", polling},
        {"dpi", QJsonObject{{"active", active + 1}, {"levels", levels}}},
        {"sleep", static_cast<int>(profile.number(kPowerDownTime))},
        {"liftoff", near ? "near" : "far"},
        {"wakeup", profile.number(kMotionWakeup) == 1},
        {"lightingMoving", profile.number(kMoveLightingOnOffMode) == 1},
        {"buttons", buttons},
    };
    if (request.json) return json(object);
    const auto onOffText = [](bool on) { return std::string(on ? "on" : "off"); };
    return done("profile: " + std::to_string(slot + 1) + " " +
                printable(profile.value(kProfileName)) + "\npolling: " + std::to_string(polling) +
                " Hz\ndpi (* active):\n" + dpiText +
                "sleep: " + std::to_string(profile.number(kPowerDownTime)) +
                " min\nliftoff: " + (near ? "near" : "far") +
                "\nwakeup: " + onOffText(profile.number(kMotionWakeup) == 1) +
                "\nlighting-moving: " + onOffText(profile.number(kMoveLightingOnOffMode) == 1) +
                "\nbuttons:\n" + buttonText);
}

CtlResult profileList(const CtlRequest& request, CtlTarget& target) {
    const ConfigModel& model = target.model();
    QJsonArray profiles;
    std::string text;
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
        macros.append(QJsonObject{{"name", qs(entry.path)},
                                  {"actions", static_cast<int>(entry.item->macro->actionNum)}});
        text += printable(fromUtf8(entry.path)) + "\n";
    }
    if (request.json) return json(QJsonObject{{"macros", macros}});
    return done(text);
}

CtlResult profileExport(const Parsed& parsed, CtlTarget& target) {
    std::string reason;
    const auto n = ranged(parsed.operands[0], 1, ConfigModel::kSlots, "the profile", reason);
    if (!n) return refused(reason);
    const std::string& path = parsed.operands[1];
    if (!SaveProfileFile(target.model().profiles[static_cast<size_t>(*n - 1)], path))
        return refused("cannot write " + path);
    return done();
}

// --- changing commands ---

CtlResult profileImport(const Parsed& parsed, CtlTarget& target) {
    std::string reason;
    const auto n = ranged(parsed.operands[0], 1, ConfigModel::kSlots, "the profile", reason);
    if (!n) return refused(reason);
    const std::string& path = parsed.operands[1];
    if (!ImportProfileFile(target.model(), *n - 1, path))
        return refused(path + " is not a profile file (or cannot be read)");
    return saved(target.FilesChanged(), "profile " + std::to_string(*n) + " was imported");
}

CtlResult profileSwitch(const Parsed& parsed, CtlTarget& target) {
    std::string reason;
    const auto n = ranged(parsed.operands[0], 1, ConfigModel::kSlots, "the profile", reason);
    if (!n) return refused(reason);
    if (!SwitchToSlot(target.model(), *n - 1))
        return refused("profile " + std::to_string(*n) + " is not in the list (see profile list)");
    // Every group: the shadows keep it to what differs, and the new profile's power and wake-up
    // settings reach the mouse too.
    return saved(target.Apply(kUploadAll, false));
}

std::optional<int> dpiLevel(const std::string& word, std::string& reason) {
    const auto level = ranged(word, 1, ProfileRecord::kDpiLevels, "the DPI level", reason);
    return level ? std::optional<int>(*level - 1) : std::nullopt;
}

CtlResult dpi(const Parsed& parsed, CtlTarget& target) {
    ConfigModel& model = target.model();
    ProfileRecord& profile = model.currentProfile();
    const std::string& verb = parsed.shape->words[1];
    std::string reason;
    const auto level = dpiLevel(parsed.operands[0], reason);
    if (!level) return refused(reason);
    const std::string levelText = std::to_string(*level + 1);

    if (verb == "level") {
        if (!ActivateDpiLevel(profile, *level))
            return refused("DPI level " + levelText + " is switched off");
        return saved(target.Apply(kUploadPerformance, false));
    }
    if (verb == "enable" || verb == "disable") {
        switch (SwitchDpiLevel(profile, *level, verb == "enable")) {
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
        if (count <= 0) return refused("the sensor's DPI steps are unknown");
        const auto value = number(parsed.operands[1]);
        const auto lowest = model.dpiSteps.resolution(0);
        const auto highest = model.dpiSteps.resolution(count - 1);
        if (!value || *value < static_cast<long>(lowest) || *value > static_cast<long>(highest))
            return refused("DPI must be " + std::to_string(lowest) + " to " +
                           std::to_string(highest) + " for this sensor, not \"" +
                           parsed.operands[1] + "\"");
        const int step = StepForResolution(model.dpiSteps, count, *value);
        profile.xySetting[static_cast<size_t>(*level)] = static_cast<uint16_t>(step);
        return saved(target.Apply(kUploadPerformance, false));
    }
    // colour
    const auto colour = parseColour(parsed.operands[1]);
    if (!colour)
        return refused("the colour must be six hex digits RRGGBB, not \"" + parsed.operands[1] +
                       "\"");
    profile.dpiLevelIndication[static_cast<size_t>(*level)] = *colour;
    return saved(target.Apply(kUploadPerformance, false));
}

CtlResult sensorSetting(const Parsed& parsed, CtlTarget& target) {
    ConfigModel& model = target.model();
    ProfileRecord& profile = model.currentProfile();
    const std::string& command = parsed.shape->words[0];
    const std::string& word = parsed.operands[0];
    std::string reason;
    SaveReport report;
    if (command == "polling") {
        const auto hz = number(word);
        const auto index = hz ? PollingIndexOfRate(*hz) : std::nullopt;
        if (!index)
            return refused("the polling rate must be 125, 250, 500 or 1000, not \"" + word + "\"");
        SetPollingRate(profile, *index);
        report = target.Apply(kUploadPerformance, false);
    } else if (command == "sleep") {
        const auto minutes =
            ranged(word, kMinSleepMinutes, kMaxSleepMinutes, "the sleep time (minutes)", reason);
        if (!minutes) return refused(reason);
        profile.setPowerDownTime(*minutes);
        report = target.Apply(kUploadPower, false);
    } else if (command == "liftoff") {
        if (word != "near" && word != "far")
            return refused("liftoff takes near or far, not \"" + word + "\"");
        if (!model.dpiSteps.capability())
            return refused("this sensor has no lift-off distance setting");
        profile.setNumber(kLiftDetectionHeight, word == "near" ? 1 : 2);
        report = target.Apply(kUploadPerformance, true);
    } else {
        const auto on = onOff(word);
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

CtlResult button(const Parsed& parsed, CtlTarget& target) {
    ConfigModel& model = target.model();
    std::string reason;
    const auto n = ranged(parsed.operands[0], 1, ProfileRecord::kButtons, "the button", reason);
    if (!n) return refused(reason);
    const Args words(parsed.operands.begin() + 1, parsed.operands.end());
    const FunctionParse function = ParseFunction(words, model.language, target.library());
    if (!function.choice) return refused(function.error);

    // Tried on a copy first: a function that would leave no button with the left click is
    // refused, and nothing changes.
    const int slot = kFirstButtonSlotControl + *n - 1;
    const FunctionChoice& choice = *function.choice;
    ProfileRecord trial = model.currentProfile();
    // The name goes into the profile file: a macro's name from a hand-edited library could hold
    // anything.
    StoreAssignment(trial, slot, CleanName(choice.function.name), choice.function.code,
                    choice.macro);
    if (EnsureLeftClick(trial, slot, model.language) == LeftClickOutcome::LeftClickRestored)
        return refused("button " + std::to_string(*n) +
                       " is the only one with the left click; give another button the left "
                       "click first");
    model.currentProfile() = std::move(trial);
    return saved(target.Apply(kUploadButtons, false));
}

CtlResult reset(const Parsed& parsed, CtlTarget& target) {
    if (parsed.operands[0] != "--yes")
        return refused(
            "reset restores the factory settings of the mouse and the current "
            "profile; confirm with: vexmoctl reset --yes");
    return saved(target.Restore(), "the mouse and the profile were reset");
}

CtlResult mouseMissing(CtlTarget& target) {
    const auto& unopenable = target.session().link().unopenable();
    if (!unopenable.empty())
        return {kCtlCannotOpen,
                {},
                "vexmoctl: the mouse is at " + unopenable.front() +
                    " but cannot be opened; install the udev rule 70-vexmo.rules (see the "
                    "README)\n"};
    return {kCtlNoMouse, {}, "vexmoctl: no mouse found\n"};
}

}  // namespace

bool IsReadOnly(const CtlRequest& request) {
    const Parsed parsed = parse(request.args);
    return parsed.shape != nullptr && parsed.shape->readOnly;
}

CtlResult CheckUsage(const CtlRequest& request) {
    const Parsed parsed = parse(request.args);
    if (!parsed.shape) return refused(parsed.error);
    return done();
}

CtlResult RunCommand(const CtlRequest& request, CtlTarget& target) {
    const Parsed parsed = parse(request.args);
    if (!parsed.shape) return refused(parsed.error);
    const Shape& shape = *parsed.shape;
    if (shape.needsMouse && !target.session().link().anyHandleOpen()) return mouseMissing(target);
    const std::string& first = shape.words[0];
    const std::string second = shape.words.size() > 1 ? shape.words[1] : "";
    if (first == "status") return status(request, target);
    if (first == "show") return show(request, parsed, target);
    if (first == "profile" && second == "list") return profileList(request, target);
    if (first == "profile" && second == "switch") return profileSwitch(parsed, target);
    if (first == "profile" && second == "export") return profileExport(parsed, target);
    if (first == "profile" && second == "import") return profileImport(parsed, target);
    if (first == "macro") return macroList(request, target);
    if (first == "dpi") return dpi(parsed, target);
    if (first == "button") return button(parsed, target);
    if (first == "reset") return reset(parsed, target);
    return sensorSetting(parsed, target);
}

std::string CtlUsage() {
    std::string text =
        "usage: vexmoctl [--demo] [--json] COMMAND\n"
        "Profiles, DPI levels and buttons are numbered from 1.\n\ncommands:\n";
    for (const Shape& shape : kShapes) {
        if (std::string(shape.usage).starts_with("dpi color")) continue;
        text += "  " + std::string(shape.usage) + "\n";
    }
    std::vector<std::string> functions = FixedFunctionNames();
    for (const char* more :
         {"dpi-lock LEVEL", "key \"Ctrl+Shift+A\"", "fire FIRST SECOND", "macro NAME"})
        functions.emplace_back(more);
    std::string line = "\nfunctions:";
    for (size_t i = 0; i < functions.size(); ++i) {
        const std::string item = " " + functions[i] + (i + 1 < functions.size() ? "," : "");
        if (line.size() + item.size() > 78) {
            text += line + "\n";
            line = "          ";
        }
        line += item;
    }
    text += line + "\n";
    text +=
        "\noptions:\n"
        "  --json     machine-readable output (status, show, profile list, macro list)\n"
        "  --demo     without a running window: use the built-in simulated mouse\n"
        "  --version  the version\n"
        "\nWhen the Vexmo window runs, the command goes to it; otherwise vexmoctl applies it\n"
        "to the mouse and the files itself.\n"
        "exit status: 0 done, 1 bad usage or refused value, 2 no mouse found, 3 the mouse\n"
        "cannot be opened, 4 the window did not take the command in time (nothing was done),\n"
        "5 the window took it but gave no result in time\n";
    return text;
}

}  // namespace vexmo

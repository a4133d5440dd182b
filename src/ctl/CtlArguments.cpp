/*
 * Turns vexmoctl's argument words into a checked command. ReadCommandLine takes the options out,
 * then ParseCommand matches the remaining words against the kShapes table and checks how many
 * operands follow. IsReadOnly and CheckUsage each parse the request's words again instead of
 * keeping a parse. The Ctl* readers check single operands and give nullopt on a bad word. The file
 * operand of profile export and import is made absolute on the tool's side and, when it is not
 * UTF-8, carried in a '%' form that FileOperand turns back into the same bytes.
 */
#include "ctl/CtlArguments.h"

#include <algorithm>

#include "base/UserText.h"
#include "buttons/FunctionNames.h"
#include "settings/SettingsStore.h"

namespace vexmo {

namespace {

// Fields in order: leading words, operand count, whether the last operand may run over several
// words, read-only, needs a mouse, usage. Only "button" takes extra words. "dpi color" is a second
// spelling of "dpi colour" and is left out of the help.
const CtlCommandShape kShapes[] = {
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

CtlResult done() {
    return {kCtlDone, {}, {}};
}

// Only the exact four-word form counts, so args[3] is the file; any other word count is left for
// ParseCommand to refuse.
bool isFileCommand(const std::vector<std::string>& args) {
    return args.size() == 4 && args[0] == "profile" && (args[1] == "export" || args[1] == "import");
}

// The bytes count as UTF-8 when fromSystemPath gives no code unit from 0xDC80 to 0xDCFF.
bool isUtf8(const std::string& bytes) {
    const Text text = fromSystemPath(bytes);
    return std::none_of(text.begin(), text.end(),
                        [](char16_t c) { return c >= 0xDC80 && c <= 0xDCFF; });
}

// Both cases are accepted; any other character gives -1, which callers test for.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// An absolute path starts with '/': a word that starts with '%' is a path in escaped form.
constexpr char kEscapedPath = '%';

// A byte from 0x21 to 0x7E other than '%' is kept; any other byte becomes '%' and two upper-case
// hex digits, after the leading marker. For example, "/a b" becomes "%/a%20b".
std::string escapePath(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out(1, kEscapedPath);
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte > 0x20 && byte < 0x7F && c != kEscapedPath) {
            out += c;
        } else {
            out += kEscapedPath;
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

// Starts at index 1 to skip the marker. A '%' is decoded only when two hex digits follow it;
// otherwise it is copied as it is. The room test keeps word[i + 2] inside the string. "%/a%20b"
// gives "/a b".
std::string unescapePath(const std::string& word) {
    std::string out;
    for (size_t i = 1; i < word.size(); ++i) {
        const bool room = i + 2 < word.size();
        const int high = room ? hexDigit(word[i + 1]) : -1;
        const int low = room ? hexDigit(word[i + 2]) : -1;
        if (word[i] == kEscapedPath && high >= 0 && low >= 0) {
            out += static_cast<char>(high << 4 | low);
            i += 2;
        } else {
            out += word[i];
        }
    }
    return out;
}

}  // namespace

// Options are recognised anywhere, not only before the command, and every other word keeps its
// order in request.args, "--profile" and its number included.
CtlCommandLine ReadCommandLine(const std::vector<std::string>& arguments) {
    CtlCommandLine line;
    for (const std::string& arg : arguments) {
        if (arg == "--help" || arg == "-h") {
            line.help = true;
        } else if (arg == "--version" || arg == "-V") {
            line.version = true;
        } else if (arg == "--verbose" || arg == "-v") {
            line.verbose = true;
        } else if (arg == "--json") {
            line.request.json = true;
        } else if (arg == "--demo") {
            line.demo = true;
        } else {
            line.request.args.push_back(arg);
        }
    }
    return line;
}

// With no second word only the first is compared; a failed parse, with no shape, never matches.
bool CtlParsed::is(const char* first, const char* second) const {
    if (shape == nullptr || shape->words.empty() || shape->words[0] != first) return false;
    if (second == nullptr) return true;
    return shape->words.size() > 1 && shape->words[1] == second;
}

// "--profile" is taken out only when the first word is "show"; the loop body reads input[0] only
// when there is an element, so empty input is safe. "show --profile 3" leaves args {"show"} and
// profileOption 2; a repeated option overwrites. In any other command "--profile" stays a word and
// usually breaks the operand count.
CtlParsed ParseCommand(const std::vector<std::string>& input) {
    CtlParsed parsed;
    std::vector<std::string> args;
    for (size_t i = 0; i < input.size(); ++i) {
        if (input[i] == "--profile" && input[0] == "show") {
            if (i + 1 >= input.size()) {
                parsed.error = "--profile needs a profile number";
                return parsed;
            }
            std::string reason;
            const auto n = CtlRanged(input[++i], 1, SettingsStore::kSlots, "the profile", reason);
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
    // The first shape whose words lead the arguments decides; a wrong count returns its usage
    // without trying later shapes. "dpi set 2" gives "usage: vexmoctl dpi set LEVEL VALUE".
    // "button 3 key Ctrl+A" fits, because its operands {"3", "key", "Ctrl+A"} are at least 2.
    for (const CtlCommandShape& shape : kShapes) {
        if (args.size() < shape.words.size() ||
            !std::equal(shape.words.begin(), shape.words.end(), args.begin()))
            continue;
        std::vector<std::string> operands(args.begin() + static_cast<long>(shape.words.size()),
                                          args.end());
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
    // The message quotes the second word too for the three two-word groups, so "dpi foo 1" reports
    // "dpi foo".
    std::string words = args[0];
    if (args.size() > 1 && (args[0] == "profile" || args[0] == "dpi" || args[0] == "macro"))
        words += " " + args[1];
    parsed.error = "unknown command \"" + words + "\" (see vexmoctl --help)";
    return parsed;
}

// An unknown or malformed command counts as not read-only.
bool IsReadOnly(const CtlRequest& request) {
    const CtlParsed parsed = ParseCommand(request.args);
    return parsed.shape != nullptr && parsed.shape->readOnly;
}

// Only the words and the operand count are checked here, not the operand values.
CtlResult CheckUsage(const CtlRequest& request) {
    const CtlParsed parsed = ParseCommand(request.args);
    if (!parsed.shape) return CtlRefused(parsed.error);
    return done();
}

CtlResult CtlRefused(const std::string& reason) {
    return {kCtlRefused, {}, "vexmoctl: " + TerminalSafe(reason) + "\n"};
}

// At most nine digits keeps the value below 10^9, so std::stol cannot overflow and CtlRanged's
// cast to int is exact. Signs and spaces are refused, while leading zeros are accepted: "007"
// gives 7.
std::optional<long> CtlNumber(const std::string& word) {
    if (word.empty() || word.size() > 9) return std::nullopt;
    for (const char c : word)
        if (c < '0' || c > '9') return std::nullopt;
    return std::stol(word);
}

// reason is written only on failure. CtlRanged("0", 1, 4, "the profile", reason) sets it to: the
// profile must be 1 to 4, not "0".
std::optional<int> CtlRanged(const std::string& word, int first, int last, const char* what,
                             std::string& reason) {
    const auto value = CtlNumber(word);
    if (!value || *value < first || *value > last) {
        reason = std::string(what) + " must be " + std::to_string(first) + " to " +
                 std::to_string(last) + ", not \"" + word + "\"";
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

// Only these exact lower-case words are accepted; "On" is refused.
std::optional<bool> CtlOnOff(const std::string& word) {
    if (word == "on") return true;
    if (word == "off") return false;
    return std::nullopt;
}

// One leading '#' is dropped, and then exactly six hex digits of either case must remain.
// "#ff8000" builds rgb 0xFF8000, and the uint8_t casts keep the low byte of each shift: 255, 128,
// 0.
std::optional<Colour> CtlColour(std::string word) {
    if (!word.empty() && word[0] == '#') word.erase(0, 1);
    if (word.size() != 6) return std::nullopt;
    unsigned rgb = 0;
    for (const char c : word) {
        const int digit = hexDigit(c);
        if (digit < 0) return std::nullopt;
        rgb = rgb << 4 | static_cast<unsigned>(digit);
    }
    return makeColour(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                      static_cast<uint8_t>(rgb));
}

// A relative name is joined to base with exactly one '/': base "/home/u" and "p.json" give
// "/home/u/p.json". The escaping comes after this step, so an escaped word starts with '%' and
// never with '/'.
void MakeFileOperandsAbsolute(CtlRequest& request, const std::string& base) {
    if (!isFileCommand(request.args)) return;
    std::string& file = request.args[3];
    if (!file.starts_with('/')) file = (base.ends_with('/') ? base : base + "/") + file;
    if (!isUtf8(file)) file = escapePath(file);
}

// A word that does not start with '%' is returned unchanged.
std::string FileOperand(const std::string& word) {
    return word.starts_with(kEscapedPath) ? unescapePath(word) : word;
}

// Every shape's usage is listed except the duplicate "dpi color".
std::string CtlUsage() {
    std::string text =
        "usage: vexmoctl [--demo] [--json] [-v] COMMAND\n"
        "Profiles, DPI levels and buttons are numbered from 1.\n\ncommands:\n";
    for (const CtlCommandShape& shape : kShapes) {
        if (std::string(shape.usage).starts_with("dpi color")) continue;
        text += "  " + std::string(shape.usage) + "\n";
    }
    // The parameterised kinds are added after the fixed names. Every item except the last gets a
    // comma, and a line is ended before an item that would take it past 78 characters.
    // Continuation lines are indented ten spaces to sit under the items.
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
        "  --json          machine-readable output (status, show, profile list, macro list)\n"
        "  --demo          without a running window: use the built-in simulated mouse\n"
        "  -v, --verbose   every HID report exchanged, one line each on stderr, as\n"
        "                  VEXMO_HID_TRACE writes them\n"
        "  -V, --version   the version\n"
        "\nenvironment:\n"
        "  VEXMO_HID_TRACE=FILE  append every HID report exchanged to FILE: \"<ms since start>\n"
        "                        set|get|in <product> <bytes in hex>\"\n"
        "\nWhen the Vexmo window runs, the command goes to it and the window sends the\n"
        "reports: -v then shows none of them (the window's own VEXMO_HID_TRACE has them).\n"
        "Otherwise vexmoctl applies the command to the mouse and the files itself.\n"
        "\nexit status: 0 done, 1 bad usage or refused value, 2 no mouse found, 3 the mouse\n"
        "cannot be opened, 4 the window did not take the command in time (nothing was done),\n"
        "5 the window took it but gave no result in time\n";
    return text;
}

}  // namespace vexmo

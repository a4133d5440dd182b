/*
 * Converts button functions to and from short words typed by a user, built on the catalogue's
 * menu, submenu and dialog functions. ParseFunction tries, in order, a one-word menu name, a
 * whole-phrase submenu name, and then dpi-lock, key, fire and macro with their arguments; it
 * returns either a FunctionChoice or an error text. StableFunctionName goes the other way, from an
 * assignment's code to the same kinds of words, and falls back to the three code bytes in hex. Key
 * names come from the key tables through one name-to-code map built on first use, and macros are
 * found by their folder path in the library.
 */
#include "buttons/FunctionNames.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <map>

#include "base/LanguageTable.h"
#include "buttons/KeyTables.h"

namespace vexmo {

namespace {

// Item is the 1-based index into ButtonMenuItems. Each listed item must assign a function
// directly, because ParseFunction dereferences MenuFunction's result.
struct MenuName {
    const char* name;
    int item;  // 1-based item of the button menu
};
constexpr MenuName kMenuNames[] = {
    {"left", 1}, {"right", 2},       {"middle", 3},   {"forward", 4},
    {"back", 5}, {"triple-fire", 8}, {"disable", 15},
};

struct SubmenuName {
    const char* name;  // the whole name, words separated by one blank
    ButtonSubmenu submenu;
    int item;  // 1-based
};
// DPI lock levels are not listed here; dpi-lock with a number covers them.
constexpr SubmenuName kSubmenuNames[] = {
    {"dpi-up", ButtonSubmenu::DpiAction, 1},
    {"dpi-down", ButtonSubmenu::DpiAction, 2},
    {"dpi-cycle", ButtonSubmenu::DpiAction, 3},
    {"media player", ButtonSubmenu::Multimedia, 1},
    {"media previous", ButtonSubmenu::Multimedia, 2},
    {"media next", ButtonSubmenu::Multimedia, 3},
    {"media stop", ButtonSubmenu::Multimedia, 4},
    {"media play-pause", ButtonSubmenu::Multimedia, 5},
    {"media mute", ButtonSubmenu::Multimedia, 6},
    {"media volume-up", ButtonSubmenu::Multimedia, 7},
    {"media volume-down", ButtonSubmenu::Multimedia, 8},
    {"media email", ButtonSubmenu::Multimedia, 9},
    {"media calculator", ButtonSubmenu::Multimedia, 10},
    {"office copy", ButtonSubmenu::Office, 1},
    {"office paste", ButtonSubmenu::Office, 2},
    {"office cut", ButtonSubmenu::Office, 3},
    {"office select-all", ButtonSubmenu::Office, 4},
    {"office new", ButtonSubmenu::Office, 5},
    {"office save", ButtonSubmenu::Office, 6},
    {"office print", ButtonSubmenu::Office, 7},
    {"office file-manager", ButtonSubmenu::Office, 8},
    {"office undo", ButtonSubmenu::Office, 9},
    {"window computer", ButtonSubmenu::WindowManagement, 1},
    {"window close", ButtonSubmenu::WindowManagement, 2},
    {"window show-desktop", ButtonSubmenu::WindowManagement, 3},
    {"window run", ButtonSubmenu::WindowManagement, 4},
    {"window minimize", ButtonSubmenu::WindowManagement, 5},
    {"window maximize", ButtonSubmenu::WindowManagement, 6},
};

// The number of DPI lock submenu levels, used as the range of dpi-lock numbers.
constexpr int kDpiLockLevels = 11;
constexpr int kMinFirstFireValue = 5;

// The cast to unsigned char keeps tolower defined for bytes above 127.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Key names compared without case and blanks: "page up" and "PageUp" name the same key.
std::string keyKey(std::string_view name) {
    std::string key;
    for (const char c : name)
        if (c != ' ') key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

// These codes are left out of the key-name map and out of the key search in StableFunctionName.
bool isModifierOrMouseCode(int code) {
    return (code >= 0x01 && code <= 0x06) || (code >= 0x10 && code <= 0x12) || code == 0x5B ||
           code == 0x5C || (code >= 0xA0 && code <= 0xA5) || (code >= 0xE0 && code <= 0xE7);
}

// Virtual-key codes of the keys a shortcut can name, by normalised name.
const std::map<std::string, uint8_t>& keyCodes() {
    // Built once on first use; where two codes share a normalised name, emplace keeps the lower
    // code.
    static const std::map<std::string, uint8_t> codes = [] {
        std::map<std::string, uint8_t> map;
        for (int code = 0; code < 256; ++code) {
            const std::string name = toUtf8(KeyName(static_cast<uint8_t>(code)));
            if (name == "Undefined" || isModifierOrMouseCode(code)) continue;
            map.emplace(keyKey(name), static_cast<uint8_t>(code));
        }
        return map;
    }();
    return codes;
}

std::optional<long> number(const std::string& word) {
    // Only unsigned decimal digits are accepted, at most nine, so stol cannot overflow and
    // negative numbers never parse.
    if (word.empty() || word.size() > 9) return std::nullopt;
    for (const char c : word)
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    return std::stol(word);
}

std::string join(std::span<const std::string> words) {
    std::string text;
    // Words are joined with one blank, the form the submenu names are written in.
    for (const std::string& word : words)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

FunctionParse fail(std::string error) {
    return {std::nullopt, std::move(error)};
}

FunctionParse ok(ButtonFunction function, const MacroRecord* macro = nullptr) {
    return {FunctionChoice{std::move(function), macro}, {}};
}

FunctionParse parseKey(const std::string& combination) {
    struct Modifier {
        const char* name;
        uint8_t bit;
    };
    static constexpr Modifier kModifiers[] = {
        {"ctrl", kModifierCtrl}, {"control", kModifierCtrl}, {"shift", kModifierShift},
        {"alt", kModifierAlt},   {"win", kModifierWin},      {"super", kModifierWin},
        {"meta", kModifierWin},
    };
    uint8_t modifiers = 0;
    std::optional<uint8_t> key;
    size_t start = 0;
    // The loop runs once more after the last '+', so a trailing '+' gives an empty final part and
    // fails. Example: "Ctrl+Shift+A" gives the parts Ctrl, Shift and A, sets bits 1 and 2, and
    // takes A as the one key.
    while (start <= combination.size()) {
        size_t plus = combination.find('+', start);
        // A '+' right after another (or at the end) is the part's own text: "Ctrl++" is not a key.
        if (plus == std::string::npos) plus = combination.size();
        const std::string part = combination.substr(start, plus - start);
        start = plus + 1;
        if (part.empty()) return fail("empty part in key combination \"" + combination + "\"");
        const std::string name = keyKey(part);
        const auto modifier = std::find_if(std::begin(kModifiers), std::end(kModifiers),
                                           [&](const Modifier& m) { return name == m.name; });
        if (modifier != std::end(kModifiers)) {
            modifiers |= modifier->bit;
            continue;
        }
        if (key) return fail("key combination \"" + combination + "\" names more than one key");
        const auto found = keyCodes().find(name);
        if (found == keyCodes().end()) return fail("unknown key \"" + part + "\"");
        if (KeyUsage(found->second) == 0)
            return fail("the mouse cannot send the key \"" + part + "\"");
        key = found->second;
    }
    // A combination made only of modifiers is accepted, with an empty key name and usage 0.
    const auto function = key ? ShortcutFunction(modifiers, KeyName(*key), KeyUsage(*key))
                              : ShortcutFunction(modifiers, u"", 0);
    if (!function) return fail("empty key combination");
    return ok(*function);
}

std::string macroPath(const MacroLibrary& library, const MacroLocation& location) {
    std::string path;
    // Builds each level's location with the indices beyond that level set to zero, so a macro at
    // stage 2 gives "folder/subfolder/macro". An empty slot leaves its segment empty.
    for (int stage = 0; stage <= location.stage; ++stage) {
        MacroLocation at{stage, location.stage0Index, stage >= 1 ? location.stage1Index : 0,
                         stage >= 2 ? location.stage2Index : 0};
        const MacroItem* item = library.ItemAt(at);
        path += (stage == 0 ? "" : "/") + (item ? toUtf8(item->name) : std::string());
    }
    return path;
}

}  // namespace

std::vector<MacroEntry> MacroEntries(const MacroLibrary& library) {
    std::vector<MacroEntry> entries;
    library.ForEachUsedSlot([&](const MacroLocation& location, const MacroItem& item) {
        // Keeps the items that are not folders and carry a macro, each with its full path.
        if (item.isFolder != 1 && item.macro)
            entries.push_back({macroPath(library, location), &item});
    });
    return entries;
}

FunctionParse ParseFunction(std::span<const std::string> words, const LanguageTable& language,
                            const MacroLibrary& library) {
    if (words.empty()) return fail("missing function");
    const std::string kind = lower(words[0]);
    const auto rest = words.subspan(1);

    // Menu names count only as a single word, so "left 3" falls through the later checks and ends
    // as an unknown function.
    if (rest.empty()) {
        for (const MenuName& entry : kMenuNames) {
            if (kind == entry.name)
                return ok(*MenuFunction(ButtonMenuItems()[entry.item - 1], language));
        }
    }
    // Submenu names match the whole phrase without regard to case: the words MEDIA and Mute join
    // to "media mute".
    const std::string whole = lower(join(words));
    for (const SubmenuName& entry : kSubmenuNames) {
        if (whole == entry.name) {
            return ok(SubmenuFunction(entry.submenu, SubmenuItems(entry.submenu)[entry.item - 1],
                                      language));
        }
    }
    if (kind == "dpi-lock") {
        const auto value = rest.size() == 1 ? number(rest[0]) : std::nullopt;
        // Levels 1 to 11, or the resolution the level locks (200 to 1200).
        int level = 0;
        // Example: dpi-lock 3 and dpi-lock 400 both give level 3, while 250, 1300 and 0 leave
        // level 0 and fail.
        if (value && *value >= 1 && *value <= kDpiLockLevels) level = static_cast<int>(*value);
        if (value && *value >= 200 && *value <= 1200 && *value % 100 == 0)
            level = static_cast<int>(*value / 100 - 1);
        if (level == 0) return fail("dpi-lock takes a level 1 to 11 (200 to 1200 DPI)");
        const auto items = SubmenuItems(ButtonSubmenu::DpiLock);
        return ok(SubmenuFunction(ButtonSubmenu::DpiLock, items[level - 1], language));
    }
    if (kind == "key") {
        if (rest.empty()) return fail("key takes a combination, e.g. key \"Ctrl+Shift+A\"");
        // Unquoted key names with blanks ("Page Up") arrive as several words.
        return parseKey(join(rest));
    }
    if (kind == "fire") {
        const auto first = rest.size() == 2 ? number(rest[0]) : std::nullopt;
        const auto second = rest.size() == 2 ? number(rest[1]) : std::nullopt;
        // The second value needs no lower bound here, because number accepts no sign.
        if (!first || !second || *first < kMinFirstFireValue || *first > 255 || *second > 255)
            return fail("fire takes FIRST (5 to 255) and SECOND (0 to 255)");
        const auto function = FireKeyFunction(language, *first, *second);
        if (!function) return fail("the language file has no name for the fire key");
        return ok(*function);
    }
    if (kind == "macro") {
        if (rest.empty()) return fail("macro takes the macro's name (see: macro list)");
        // Macro names are compared with their case, unlike the function kind.
        const std::string wanted = join(rest);
        std::vector<MacroEntry> matches;
        for (const MacroEntry& entry : MacroEntries(library)) {
            const size_t slash = entry.path.rfind('/');
            const std::string name =
                slash == std::string::npos ? entry.path : entry.path.substr(slash + 1);
            // An exact path match wins at once and drops any name matches found before it;
            // otherwise every macro whose last segment equals the text is collected. Example: two
            // macros named Reload in folders A and B make "macro Reload" fail, while "macro
            // A/Reload" succeeds.
            if (entry.path == wanted) {
                matches = {entry};
                break;
            }
            if (name == wanted) matches.push_back(entry);
        }
        if (matches.empty()) return fail("no macro named \"" + wanted + "\"");
        if (matches.size() > 1)
            return fail("several macros are named \"" + wanted + "\": give the path, e.g. \"" +
                        matches[0].path + "\"");
        const MacroItem& item = *matches[0].item;
        // The macro record goes with the function; MacroFunction leaves code bytes 1 and 2 for the
        // upload to fill.
        return ok(MacroFunction(language, item.name), item.macro.get());
    }
    return fail("unknown function \"" + join(words) + "\"");
}

// Menu and submenu names are checked before the code's type, so a code that a fixed entry makes
// gets the first such entry's name.
std::string StableFunctionName(const ButtonAssignment& button, const MacroLibrary& library) {
    const ButtonCode& code = button.code;
    for (const MenuName& entry : kMenuNames) {
        const auto* fixed = std::get_if<ButtonCode>(&ButtonMenuItems()[entry.item - 1].target);
        if (fixed && *fixed == code) return entry.name;
    }
    for (const SubmenuName& entry : kSubmenuNames) {
        if (SubmenuItems(entry.submenu)[entry.item - 1].code == code) return entry.name;
    }
    switch (static_cast<ButtonFunctionType>(code[0])) {
        case ButtonFunctionType::DpiLock:
            // Only levels 1 to 11 with a zero third byte get the dpi-lock form; any other DPI lock
            // code falls to the hex form.
            if (code[1] >= 1 && code[1] <= kDpiLockLevels && code[2] == 0)
                return "dpi-lock " + std::to_string(code[1]);
            break;
        case ButtonFunctionType::FireKey:
            // Code bytes 1 and 2 are printed as the two fire values.
            return "fire " + std::to_string(code[1]) + " " + std::to_string(code[2]);
        case ButtonFunctionType::KeyCombination: {
            std::string name;
            static constexpr std::pair<uint8_t, const char*> kPrefixes[] = {
                {kModifierCtrl, "Ctrl"},
                {kModifierShift, "Shift"},
                {kModifierAlt, "Alt"},
                {kModifierWin, "Win"}};
            // Modifier names are written in the fixed order Ctrl, Shift, Alt, Win, whatever order
            // the user typed them in.
            for (const auto& [bit, prefix] : kPrefixes)
                if (code[1] & bit) name += std::string(name.empty() ? "" : "+") + prefix;
            if (code[2] != 0) {
                std::string key;
                // The key is found backwards from its usage: the lowest listed code with that
                // usage wins, and a usage no listed code has falls to the hex form.
                for (int vk = 0; vk < 256 && key.empty(); ++vk) {
                    const auto c = static_cast<uint8_t>(vk);
                    if (!isModifierOrMouseCode(vk) && KeyName(c) != u"Undefined" &&
                        KeyUsage(c) == code[2])
                        key = toUtf8(KeyName(c));
                }
                if (key.empty()) break;
                name += (name.empty() ? "" : "+") + key;
            }
            // A zero modifier byte together with a zero key byte falls to the hex form.
            if (name.empty()) break;
            return "key " + name;
        }
        case ButtonFunctionType::Macro:
            // A macro whose key index is not in the library is named by the bare word.
            if (const auto location = library.FindMacroByKeyIndex(button.macroKeyIndex))
                return "macro " + macroPath(library, *location);
            return "macro";
        default:
            break;
    }
    char text[32];
    // Example: a code none of the forms above names, with the bytes 0x20, 0x01 and 0x00, prints as
    // "code 0x20 0x01 0x00".
    std::snprintf(text, sizeof text, "code 0x%02x 0x%02x 0x%02x", code[0], code[1], code[2]);
    return text;
}

// Menu names come first, then submenu names, each in table order.
std::vector<std::string> FixedFunctionNames() {
    std::vector<std::string> names;
    for (const MenuName& entry : kMenuNames)
        names.emplace_back(entry.name);
    for (const SubmenuName& entry : kSubmenuNames)
        names.emplace_back(entry.name);
    return names;
}

}  // namespace vexmo

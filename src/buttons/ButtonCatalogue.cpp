/*
 * Holds the fixed tables of the button menu and its five submenus and turns their entries, or a
 * dialog's inputs, into ButtonFunction values made of a name and a three-byte code. Byte 0 of each
 * code is the function type; the meaning of the other two bytes depends on that type. A
 * button-menu item targets a code, a submenu or a dialog, and only code items give a function
 * directly through MenuFunction. IsCatalogueCode checks a stored code, type by type, against what
 * these tables and dialogs can produce.
 */
#include "buttons/ButtonCatalogue.h"

#include <array>
#include <utility>

#include "base/LanguageTable.h"
#include "buttons/KeyTables.h"

namespace vexmo {

namespace {

constexpr uint8_t type(ButtonFunctionType t) {
    return static_cast<uint8_t>(t);
}

constexpr ButtonCode code(ButtonFunctionType t, uint8_t b1, uint8_t b2 = 0) {
    return {type(t), b1, b2};
}

// The code is the mouse-button type with the button's bit in byte 1; AssignmentRules treats bit
// 0x01 as the left click.
constexpr ButtonCode mouse(uint8_t bit) {
    return code(ButtonFunctionType::MouseButton, bit);
}
// The 16-bit usage is stored low byte first: 0x0183 gives bytes 0x83, 0x01.
constexpr ButtonCode consumer(uint16_t usage) {
    return code(ButtonFunctionType::ConsumerKey, static_cast<uint8_t>(usage & 0xFF),
                static_cast<uint8_t>(usage >> 8));
}
// The modifier bits go in byte 1 and the key usage in byte 2.
constexpr ButtonCode keys(uint8_t modifiers, uint8_t usage) {
    return code(ButtonFunctionType::KeyCombination, modifiers, usage);
}

// Each entry is an item number, a language text entry and a target. EnsureLeftClick takes the
// front entry as the left click, so it must stay first. Item 14 shares text 36 with kDpiLockText.
const ButtonMenuItem kButtonMenu[] = {
    {1, 20, mouse(0x01)},
    {2, 21, mouse(0x02)},
    {3, 22, mouse(0x04)},
    {4, 23, mouse(0x10)},
    {5, 24, mouse(0x08)},
    {6, 25, ButtonSubmenu::DpiAction},
    {7, 26, AssignmentDialog::FireKey},
    {8, 27, code(ButtonFunctionType::FireKey, 50, 3)},
    {9, 28, AssignmentDialog::MacroSelection},
    {10, 29, AssignmentDialog::Shortcut},
    {11, 30, ButtonSubmenu::Multimedia},
    {12, 31, ButtonSubmenu::Office},
    {13, 32, ButtonSubmenu::WindowManagement},
    {14, 36, ButtonSubmenu::DpiLock},
    {15, 34, code(ButtonFunctionType::Disabled, 0)},
};

constexpr SubmenuItem kDpiAction[] = {
    {1, 40, {}, code(ButtonFunctionType::DpiAction, 2)},
    {2, 41, {}, code(ButtonFunctionType::DpiAction, 3)},
    {3, 42, {}, code(ButtonFunctionType::DpiAction, 1)},
};

constexpr SubmenuItem kMultimedia[] = {
    {1, 45, {}, consumer(0x0183)},   // consumer control configuration
    {2, 46, {}, consumer(0x00B6)},   // previous track
    {3, 47, {}, consumer(0x00B5)},   // next track
    {4, 48, {}, consumer(0x00B7)},   // stop
    {5, 49, {}, consumer(0x00CD)},   // play/pause
    {6, 50, {}, consumer(0x00E2)},   // mute
    {7, 51, {}, consumer(0x00E9)},   // volume up
    {8, 52, {}, consumer(0x00EA)},   // volume down
    {9, 53, {}, consumer(0x018A)},   // e-mail
    {10, 54, {}, consumer(0x0192)},  // calculator
};

constexpr SubmenuItem kOffice[] = {
    {1, 60, {}, keys(kModifierCtrl, 0x06)},  // Ctrl+C
    {2, 61, {}, keys(kModifierCtrl, 0x19)},  // Ctrl+V
    {3, 62, {}, keys(kModifierCtrl, 0x1B)},  // Ctrl+X
    {4, 63, {}, keys(kModifierCtrl, 0x04)},  // Ctrl+A
    {5, 64, {}, keys(kModifierCtrl, 0x11)},  // Ctrl+N
    {6, 65, {}, keys(kModifierCtrl, 0x16)},  // Ctrl+S
    {7, 66, {}, keys(kModifierCtrl, 0x13)},  // Ctrl+P
    {8, 67, {}, keys(kModifierWin, 0x08)},   // Win+E
    {9, 68, {}, keys(kModifierCtrl, 0x1D)},  // Ctrl+Z
};

constexpr SubmenuItem kWindowManagement[] = {
    {1, 75, {}, consumer(0x0194)},          // local machine browser
    {2, 76, {}, keys(kModifierAlt, 0x3D)},  // Alt+F4
    {3, 77, {}, keys(kModifierWin, 0x07)},  // Win+D
    {4, 78, {}, keys(kModifierWin, 0x15)},  // Win+R
    {5, 79, {}, keys(kModifierWin, 0x51)},  // Win+Down Arrow
    {6, 80, {}, keys(kModifierWin, 0x52)},  // Win+Up Arrow
};

constexpr int kDpiLockText = 36;
// Text entry 0 makes ItemText use the fixed text. SubmenuFunction prefixes that text, so "800"
// becomes text 36, then "-", then "800".
constexpr SubmenuItem kDpiLock[] = {
    {1, 0, u"200", code(ButtonFunctionType::DpiLock, 1)},
    {2, 0, u"300", code(ButtonFunctionType::DpiLock, 2)},
    {3, 0, u"400", code(ButtonFunctionType::DpiLock, 3)},
    {4, 0, u"500", code(ButtonFunctionType::DpiLock, 4)},
    {5, 0, u"600", code(ButtonFunctionType::DpiLock, 5)},
    {6, 0, u"700", code(ButtonFunctionType::DpiLock, 6)},
    {7, 0, u"800", code(ButtonFunctionType::DpiLock, 7)},
    {8, 0, u"900", code(ButtonFunctionType::DpiLock, 8)},
    {9, 0, u"1000", code(ButtonFunctionType::DpiLock, 9)},
    {10, 0, u"1100", code(ButtonFunctionType::DpiLock, 10)},
    {11, 0, u"1200", code(ButtonFunctionType::DpiLock, 11)},
};

constexpr int kFireKeyText = 26;
constexpr int kMacroPrefixText = 190;

// Removes at most one trailing '+'.
void dropTrailingPlus(Text& name) {
    if (name.ends_with(u'+')) name.pop_back();
}

}  // namespace

std::span<const ButtonMenuItem> ButtonMenuItems() {
    return kButtonMenu;
}

// A value outside the listed submenus gives an empty span.
std::span<const SubmenuItem> SubmenuItems(ButtonSubmenu submenu) {
    switch (submenu) {
        case ButtonSubmenu::DpiAction:
            return kDpiAction;
        case ButtonSubmenu::Multimedia:
            return kMultimedia;
        case ButtonSubmenu::Office:
            return kOffice;
        case ButtonSubmenu::WindowManagement:
            return kWindowManagement;
        case ButtonSubmenu::DpiLock:
            return kDpiLock;
    }
    return {};
}

Text ItemText(const ButtonMenuItem& item, const LanguageTable& language) {
    return language.text(item.textEntry);
}

Text ItemText(const SubmenuItem& item, const LanguageTable& language) {
    return item.textEntry != 0 ? language.text(item.textEntry) : Text(item.fixedText);
}

// Items that open a submenu or a dialog have no function of their own and give nullopt.
std::optional<ButtonFunction> MenuFunction(const ButtonMenuItem& item,
                                           const LanguageTable& language) {
    const auto* code = std::get_if<ButtonCode>(&item.target);
    if (code == nullptr) return std::nullopt;
    return ButtonFunction{ItemText(item, language), *code};
}

ButtonFunction SubmenuFunction(ButtonSubmenu submenu, const SubmenuItem& item,
                               const LanguageTable& language) {
    Text name = ItemText(item, language);
    if (submenu == ButtonSubmenu::DpiLock) name = language.text(kDpiLockText) + u"-" + name;
    return {std::move(name), item.code};
}

// Prefixes follow the fixed order Ctrl, Shift, Alt, Win. Ctrl and Alt with key "Del" give
// "Ctrl+Alt+Del". With an empty key name, "Ctrl+Alt+" loses its '+' and becomes "Ctrl+Alt". Only
// an empty key name with no modifiers gives nullopt.
std::optional<ButtonFunction> ShortcutFunction(uint8_t modifiers, TextView keyName,
                                               uint8_t keyUsage) {
    static constexpr std::pair<uint8_t, TextView> kPrefixes[] = {
        {kModifierCtrl, u"Ctrl+"},
        {kModifierShift, u"Shift+"},
        {kModifierAlt, u"Alt+"},
        {kModifierWin, u"Win+"},
    };
    ButtonFunction function;
    for (const auto& [bit, prefix] : kPrefixes) {
        if (modifiers & bit) function.name += prefix;
    }
    function.name += keyName;
    dropTrailingPlus(function.name);
    if (function.name.empty()) return std::nullopt;
    // Only the low four modifier bits reach the code, which matches the limit that IsCatalogueCode
    // enforces.
    function.code = keys(modifiers & 0x0F, keyUsage);
    return function;
}

// Gives nullopt when language text 26 is empty. Each value is cut to its low byte, so 300 becomes
// 44.
std::optional<ButtonFunction> FireKeyFunction(const LanguageTable& language, long firstValue,
                                              long secondValue) {
    Text name = language.text(kFireKeyText);
    if (name.empty()) return std::nullopt;
    dropTrailingPlus(name);
    return ButtonFunction{std::move(name),
                          code(ButtonFunctionType::FireKey, static_cast<uint8_t>(firstValue),
                               static_cast<uint8_t>(secondValue))};
}

// The code's two value bytes are 0, the form that IsCatalogueCode accepts for a macro before its
// first upload.
ButtonFunction MacroFunction(const LanguageTable& language, TextView macroName) {
    return {language.text(kMacroPrefixText) + Text(macroName),
            code(ButtonFunctionType::Macro, 0, 0)};
}

bool IsCatalogueCode(const ButtonCode& code) {
    const uint8_t b1 = code[1];
    const uint8_t b2 = code[2];
    const auto inSubmenu = [&code](ButtonSubmenu submenu) {
        for (const SubmenuItem& item : SubmenuItems(submenu))
            if (item.code == code) return true;
        return false;
    };
    switch (static_cast<ButtonFunctionType>(code[0])) {
        case ButtonFunctionType::Disabled:
            return b1 == 0 && b2 == 0;
        case ButtonFunctionType::MouseButton:
            return (b1 == 0x01 || b1 == 0x02 || b1 == 0x04 || b1 == 0x08 || b1 == 0x10) && b2 == 0;
        case ButtonFunctionType::FireKey:
            // Only byte 1 is checked for fire keys; byte 2 may hold any value.
            return b1 >= 5;
        case ButtonFunctionType::DpiAction:
            return inSubmenu(ButtonSubmenu::DpiAction);
        case ButtonFunctionType::DpiLock:
            return inSubmenu(ButtonSubmenu::DpiLock);
        case ButtonFunctionType::KeyCombination: {
            // The shortcut dialog takes any modifiers and any key; a key without a usage sends 0.
            if (b1 > 0x0F) return false;
            if (b2 == 0) return true;
            // A nonzero usage is accepted when any of the 256 virtual keys maps to it through
            // KeyUsage.
            for (int vk = 0; vk < 256; ++vk)
                if (KeyUsage(static_cast<uint8_t>(vk)) == b2) return true;
            return false;
        }
        case ButtonFunctionType::ConsumerKey:
            return inSubmenu(ButtonSubmenu::Multimedia) ||
                   inSubmenu(ButtonSubmenu::WindowManagement);
        case ButtonFunctionType::Macro: {
            if (b1 == 0 && b2 == 0) return true;  // as assigned, before its first upload
            // Byte 1 holds the number in its low nibble (1..6) and the loop in its high nibble.
            // With 0x23 and byte 2 equal to 5, the number is 3 and the loop 2, so the code is
            // accepted. Loops 1 and 4 need byte 2 to be 0, and every other loop is rejected.
            const int number = b1 & 0x0F;
            const int loop = b1 >> 4;
            if (number < 1 || number > 6) return false;
            if (loop == 2) return b2 >= 1;
            return (loop == 1 || loop == 4) && b2 == 0;
        }
    }
    // A type byte outside the listed types is never a catalogue code.
    return false;
}

}  // namespace vexmo

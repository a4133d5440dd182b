/*
 * Tests the button catalogue: the main button menu, its submenus, the shortcut, fire-key and macro
 * functions, and IsCatalogueCode. The describe helpers turn each item into one line of id, text
 * and outcome, with codes as three hex bytes, so whole menus compare as string lists against
 * language texts numbered "tn".
 */
#include "buttons/ButtonCatalogue.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/LanguageTable.h"

namespace vexmo {
namespace {

// Every language text n reads "tn".
LanguageTable numberedTexts() {
    // Filled for every index below kSize, so any text a menu reads shows its number.
    LanguageTable language;
    for (int n = 0; n < LanguageTable::kSize; ++n)
        language.set(n, u"t" + formatDec(n));
    return language;
}

// One line per item: its id, its text and what choosing it does.
std::string describe(const ButtonMenuItem& item, const LanguageTable& language) {
    std::string out = std::to_string(item.itemId) + " " + toUtf8(ItemText(item, language)) + " ";
    // A function item must carry the item's own text as its name; its code prints as "XX XX XX", 8
    // characters plus the terminator, well inside hex.
    if (const auto function = MenuFunction(item, language)) {
        EXPECT_EQ(function->name, ItemText(item, language));
        char hex[16];
        std::snprintf(hex, sizeof hex, "%02X %02X %02X", function->code[0], function->code[1],
                      function->code[2]);
        return out + hex;
    }
    if (const auto* submenu = std::get_if<ButtonSubmenu>(&item.target)) {
        return out + "submenu " + std::to_string(static_cast<int>(*submenu));
    }
    // Anything that is neither a function nor a submenu is read as a dialog; std::get throws
    // std::bad_variant_access if the target holds something else.
    return out + "dialog " +
           std::to_string(static_cast<int>(std::get<AssignmentDialog>(item.target)));
}

std::string describe(ButtonSubmenu submenu, const SubmenuItem& item,
                     const LanguageTable& language) {
    // A submenu item always yields a function, so its line shows both the item text and the
    // function name, which differ for the DPI lock items.
    const ButtonFunction function = SubmenuFunction(submenu, item, language);
    char hex[16];
    std::snprintf(hex, sizeof hex, "%02X %02X %02X", function.code[0], function.code[1],
                  function.code[2]);
    return std::to_string(item.itemId) + " " + toUtf8(ItemText(item, language)) + " " +
           toUtf8(function.name) + " " + hex;
}

std::vector<std::string> describeSubmenu(ButtonSubmenu submenu) {
    const LanguageTable language = numberedTexts();
    std::vector<std::string> lines;
    for (const SubmenuItem& item : SubmenuItems(submenu))
        lines.push_back(describe(submenu, item, language));
    return lines;
}

TEST(ButtonCatalogue, ButtonMenu) {
    const LanguageTable language = numberedTexts();
    std::vector<std::string> lines;
    for (const ButtonMenuItem& item : ButtonMenuItems())
        lines.push_back(describe(item, language));
    const int dpiAction = static_cast<int>(ButtonSubmenu::DpiAction);
    const int multimedia = static_cast<int>(ButtonSubmenu::Multimedia);
    const int office = static_cast<int>(ButtonSubmenu::Office);
    const int windows = static_cast<int>(ButtonSubmenu::WindowManagement);
    const int dpiLock = static_cast<int>(ButtonSubmenu::DpiLock);
    const auto sub = [](int n) { return "submenu " + std::to_string(n); };
    const auto dialog = [](AssignmentDialog d) {
        return "dialog " + std::to_string(static_cast<int>(d));
    };
    // Text numbers follow the id plus 19 up to item 13; item 14 reads text 36, and item 15, with
    // the all-zero code, reads text 34.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "1 t20 10 01 00",
                         "2 t21 10 02 00",
                         "3 t22 10 04 00",
                         "4 t23 10 10 00",
                         "5 t24 10 08 00",
                         "6 t25 " + sub(dpiAction),
                         "7 t26 " + dialog(AssignmentDialog::FireKey),
                         "8 t27 30 32 03",
                         "9 t28 " + dialog(AssignmentDialog::MacroSelection),
                         "10 t29 " + dialog(AssignmentDialog::Shortcut),
                         "11 t30 " + sub(multimedia),
                         "12 t31 " + sub(office),
                         "13 t32 " + sub(windows),
                         "14 t36 " + sub(dpiLock),
                         "15 t34 00 00 00",
                     }));
    std::vector<int> withSubmenu;
    for (const ButtonMenuItem& item : ButtonMenuItems()) {
        // hasSubmenu holds for exactly the five items whose target is a submenu.
        if (item.hasSubmenu()) withSubmenu.push_back(item.itemId);
    }
    EXPECT_EQ(withSubmenu, (std::vector<int>{6, 11, 12, 13, 14}));
}

TEST(ButtonCatalogue, DpiActionSubmenu) {
    EXPECT_EQ(describeSubmenu(ButtonSubmenu::DpiAction),
              (std::vector<std::string>{"1 t40 t40 40 02 00", "2 t41 t41 40 03 00",
                                        "3 t42 t42 40 01 00"}));
}

TEST(ButtonCatalogue, MultimediaSubmenuSendsConsumerUsagesLowByteFirst) {
    // Bytes 1 and 2 hold the usage low byte first, so "83 01" stands for 0x0183.
    EXPECT_EQ(
        describeSubmenu(ButtonSubmenu::Multimedia),
        (std::vector<std::string>{"1 t45 t45 80 83 01", "2 t46 t46 80 B6 00", "3 t47 t47 80 B5 00",
                                  "4 t48 t48 80 B7 00", "5 t49 t49 80 CD 00", "6 t50 t50 80 E2 00",
                                  "7 t51 t51 80 E9 00", "8 t52 t52 80 EA 00", "9 t53 t53 80 8A 01",
                                  "10 t54 t54 80 92 01"}));
}

TEST(ButtonCatalogue, OfficeSubmenu) {
    EXPECT_EQ(describeSubmenu(ButtonSubmenu::Office),
              (std::vector<std::string>{
                  "1 t60 t60 70 01 06", "2 t61 t61 70 01 19", "3 t62 t62 70 01 1B",
                  "4 t63 t63 70 01 04", "5 t64 t64 70 01 11", "6 t65 t65 70 01 16",
                  "7 t66 t66 70 01 13", "8 t67 t67 70 08 08", "9 t68 t68 70 01 1D"}));
}

TEST(ButtonCatalogue, WindowManagementSubmenu) {
    EXPECT_EQ(describeSubmenu(ButtonSubmenu::WindowManagement),
              (std::vector<std::string>{"1 t75 t75 80 94 01", "2 t76 t76 70 04 3D",
                                        "3 t77 t77 70 08 07", "4 t78 t78 70 08 15",
                                        "5 t79 t79 70 08 51", "6 t80 t80 70 08 52"}));
}

TEST(ButtonCatalogue, DpiLockItemsShowTheLevelAndAreNamedAfterText36) {
    // The item text is the DPI level and the function name is text 36, a hyphen and the level;
    // byte 1 runs from 1 to 0x0B as the level goes from 200 to 1200 in steps of 100, so 800 is
    // 0x07.
    EXPECT_EQ(describeSubmenu(ButtonSubmenu::DpiLock),
              (std::vector<std::string>{
                  "1 200 t36-200 50 01 00", "2 300 t36-300 50 02 00", "3 400 t36-400 50 03 00",
                  "4 500 t36-500 50 04 00", "5 600 t36-600 50 05 00", "6 700 t36-700 50 06 00",
                  "7 800 t36-800 50 07 00", "8 900 t36-900 50 08 00", "9 1000 t36-1000 50 09 00",
                  "10 1100 t36-1100 50 0A 00", "11 1200 t36-1200 50 0B 00"}));
}

TEST(ButtonCatalogue, ShortcutNames) {
    struct Case {
        uint8_t modifiers;
        const char16_t* key;
        uint8_t usage;
        const char16_t* name;  // nullptr: nothing is assigned
        ButtonCode code;
    };
    // Names put the modifiers in the order Ctrl, Shift, Alt, Win whatever order the bits are
    // joined in; byte 1 carries the modifiers, 0x01 for Ctrl alone up to 0x0F for all four, and
    // byte 2 the key's usage.
    const Case cases[] = {
        {kModifierCtrl | kModifierShift, u"A", 0x04, u"Ctrl+Shift+A", {0x70, 0x03, 0x04}},
        {kModifierWin | kModifierAlt | kModifierShift | kModifierCtrl,
         u"F1",
         0x3A,
         u"Ctrl+Shift+Alt+Win+F1",
         {0x70, 0x0F, 0x3A}},
        {kModifierWin, u"", 0, u"Win", {0x70, 0x08, 0x00}},
        {kModifierCtrl, u"", 0, u"Ctrl", {0x70, 0x01, 0x00}},
        {0, u"Undefined", 0x58, u"Undefined", {0x70, 0x00, 0x58}},
        {kModifierAlt, u"F13", 0, u"Alt+F13", {0x70, 0x04, 0x00}},
        {0, u"", 0, nullptr, {}},
    };
    for (const Case& c : cases) {
        // A key with usage 0, such as F13 here, is still named, with byte 2 left at 0.
        const auto function = ShortcutFunction(c.modifiers, c.key, c.usage);
        if (c.name == nullptr) {
            EXPECT_FALSE(function.has_value());
            continue;
        }
        ASSERT_TRUE(function.has_value()) << toUtf8(c.name);
        EXPECT_EQ(function->name, c.name);
        EXPECT_EQ(function->code, c.code) << toUtf8(c.name);
    }
}

TEST(ButtonCatalogue, FireKeyIsNamedAfterText26WithoutItsPlus) {
    LanguageTable language = numberedTexts();
    language.set(26, u"Fire key+");
    // One trailing plus is dropped from text 26, leaving "Fire key"; byte 1 takes the first
    // number, 50 being 0x32, and byte 2 the second.
    EXPECT_EQ(FireKeyFunction(language, 50, 0), (ButtonFunction{u"Fire key", {0x30, 0x32, 0x00}}));
    language.set(26, u"Fire++");
    // Only the last plus goes, and 256 ends up as 0x00 in byte 2.
    EXPECT_EQ(FireKeyFunction(language, 255, 256)->name, u"Fire+");
    EXPECT_EQ(FireKeyFunction(language, 255, 256)->code, (ButtonCode{0x30, 0xFF, 0x00}));
    language.set(26, u"+");
    EXPECT_EQ(FireKeyFunction(language, 5, 1)->name, u"");  // the text was not empty
    language.set(26, u"");
    // An empty text 26 gives no function at all.
    EXPECT_FALSE(FireKeyFunction(language, 50, 0).has_value());
}

TEST(ButtonCatalogue, MacroFunctionPrefixesText190) {
    LanguageTable language = numberedTexts();
    language.set(190, u"Macro: ");
    // Text 190 goes directly before the macro name, with no separator added.
    EXPECT_EQ(MacroFunction(language, u"Combo"),
              (ButtonFunction{u"Macro: Combo", {0x90, 0x00, 0x00}}));
}

// Every code a menu item or dialog makes is one of the catalogue's, and nothing else is.
TEST(ButtonCatalogue, CatalogueCodesAreThoseTheMenusAndDialogsMake) {
    for (const ButtonMenuItem& item : ButtonMenuItems()) {
        if (const auto* code = std::get_if<ButtonCode>(&item.target)) {
            // Every code a main-menu item makes must be accepted; the submenu codes are checked in
            // the loop below.
            EXPECT_TRUE(IsCatalogueCode(*code)) << item.itemId;
        }
    }
    for (ButtonSubmenu submenu :
         {ButtonSubmenu::DpiAction, ButtonSubmenu::Multimedia, ButtonSubmenu::Office,
          ButtonSubmenu::WindowManagement, ButtonSubmenu::DpiLock})
        for (const SubmenuItem& item : SubmenuItems(submenu))
            EXPECT_TRUE(IsCatalogueCode(item.code)) << item.itemId;
    // Besides the exact menu codes, the check accepts fire, DPI lock and shortcut codes across
    // ranges and rejects their neighbours: a mouse code with a non-zero byte 2, DPI lock 0, a
    // shortcut byte 1 of 0x10 or usage 0xFF, a multimedia code with a wrong high byte, and an
    // unknown first byte.
    const std::pair<ButtonCode, bool> cases[] = {
        {{0x00, 0x00, 0x00}, true},  {{0x00, 0x01, 0x00}, false}, {{0x10, 0x08, 0x00}, true},
        {{0x10, 0x03, 0x00}, false}, {{0x10, 0x01, 0x01}, false}, {{0x30, 5, 0}, true},
        {{0x30, 4, 200}, false},     {{0x40, 0x04, 0x00}, false}, {{0x50, 11, 0}, true},
        {{0x50, 0, 0}, false},       {{0x70, 0x0F, 0x00}, true},  {{0x70, 0x05, 0x04}, true},
        {{0x70, 0x10, 0x04}, false}, {{0x70, 0x00, 0xFF}, false}, {{0x80, 0xE2, 0x00}, true},
        {{0x80, 0xE2, 0x01}, false}, {{0x90, 0x00, 0x00}, true},  {{0x90, 0x21, 0x05}, true},
        {{0x90, 0x21, 0x00}, false}, {{0x90, 0x14, 0x00}, true},  {{0x90, 0xF1, 0x00}, false},
        {{0x90, 0x17, 0x00}, false}, {{0x90, 0x41, 0x02}, false}, {{0x20, 0x00, 0x00}, false},
        {{0xFF, 0xFF, 0xFF}, false},
    };
    for (const auto& [code, made] : cases)
        EXPECT_EQ(IsCatalogueCode(code), made)
            << int(code[0]) << " " << int(code[1]) << " " << int(code[2]);
}

}  // namespace
}  // namespace vexmo

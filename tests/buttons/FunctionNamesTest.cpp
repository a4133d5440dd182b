/*
 * Tests ParseFunction, which turns a name split into words into a button function and, for macros,
 * the macro chosen, together with StableFunctionName, which writes a button back as such a name.
 * The cases cover the menus' functions with their texts, a round trip over every fixed name,
 * refusals with one-line reasons, and macros found by name or by folder path.
 */
#include "buttons/FunctionNames.h"

#include <gtest/gtest.h>

#include "base/LanguageTable.h"

namespace vexmo {
namespace {

// Every language text n reads "tn".
LanguageTable numberedTexts() {
    LanguageTable language;
    for (int n = 0; n < LanguageTable::kSize; ++n)
        language.set(n, u"t" + formatDec(n));
    return language;
}

// Splits at each single space: two spaces in a row give an empty word and a trailing space gives
// none, so "a  b " yields "a", "" and "b".
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        const size_t space = text.find(' ', start);
        const size_t end = space == std::string::npos ? text.size() : space;
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

TEST(FunctionNames, NamesGiveTheMenusFunctionsWithTheirTexts) {
    const LanguageTable language = numberedTexts();
    MacroLibrary library;
    struct Case {
        std::vector<std::string> words;
        const char16_t* name;
        ButtonCode code;
    };
    // A DPI lock may be named by its index or by its level, 7 and 800 giving the same function;
    // key names ignore case and come back written as the catalogue writes them, and a key name
    // holding a space may arrive as one word.
    const Case cases[] = {
        {{"left"}, u"t20", {0x10, 0x01, 0x00}},
        {{"forward"}, u"t23", {0x10, 0x10, 0x00}},
        {{"back"}, u"t24", {0x10, 0x08, 0x00}},
        {{"triple-fire"}, u"t27", {0x30, 50, 3}},
        {{"disable"}, u"t34", {0x00, 0x00, 0x00}},
        {{"dpi-cycle"}, u"t42", {0x40, 0x01, 0x00}},
        {{"media", "volume-up"}, u"t51", {0x80, 0xE9, 0x00}},
        {{"media", "calculator"}, u"t54", {0x80, 0x92, 0x01}},
        {{"office", "file-manager"}, u"t67", {0x70, 0x08, 0x08}},
        {{"window", "maximize"}, u"t80", {0x70, 0x08, 0x52}},
        {{"dpi-lock", "7"}, u"t36-800", {0x50, 0x07, 0x00}},
        {{"dpi-lock", "800"}, u"t36-800", {0x50, 0x07, 0x00}},
        {{"fire", "5", "255"}, u"t26", {0x30, 5, 255}},
        {{"key", "ctrl+shift+a"}, u"Ctrl+Shift+A", {0x70, 0x03, 0x04}},
        {{"key", "Alt+Page Up"}, u"Alt+Page Up", {0x70, 0x04, 0x4B}},
        {{"key", "Win+,"}, u"Win+,", {0x70, 0x08, 0x36}},
        {{"key", "Ctrl"}, u"Ctrl", {0x70, 0x01, 0x00}},
        {{"key", "F5"}, u"F5", {0x70, 0x00, 0x3E}},
    };
    for (const Case& c : cases) {
        const FunctionParse parsed = ParseFunction(c.words, language, library);
        ASSERT_TRUE(parsed.choice.has_value()) << c.words[0] << ": " << parsed.error;
        EXPECT_EQ(parsed.choice->function.name, c.name) << c.words[0];
        EXPECT_EQ(parsed.choice->function.code, c.code) << c.words[0];
        // None of these functions carries a macro.
        EXPECT_EQ(parsed.choice->macro, nullptr);
    }
}

TEST(FunctionNames, EveryStableNameReadsBackAsItself) {
    const LanguageTable language = numberedTexts();
    MacroLibrary library;
    std::vector<std::string> names = FixedFunctionNames();
    // "key Alt+Page Up" is split into three words here, while the first test hands Alt+Page Up
    // over as one word; both forms parse.
    for (const char* more :
         {"dpi-lock 11", "fire 50 0", "key Ctrl+Shift+A", "key Win", "key Alt+Page Up"})
        names.emplace_back(more);
    for (const std::string& name : names) {
        const FunctionParse parsed = ParseFunction(words(name), language, library);
        ASSERT_TRUE(parsed.choice.has_value()) << name << ": " << parsed.error;
        // Only the code is set, so the stable name comes from the code alone; for a DPI lock that
        // is the index, "dpi-lock 11", not the level.
        ButtonAssignment button;
        button.code = parsed.choice->function.code;
        EXPECT_EQ(StableFunctionName(button, library), name);
    }
    ButtonAssignment unknown;
    unknown.code = {0x60, 0x01, 0x02};
    // A code that matches no known name is written as its three bytes.
    EXPECT_EQ(StableFunctionName(unknown, library), "code 0x60 0x01 0x02");
}

TEST(FunctionNames, WrongNamesAndValuesAreRefusedWithAReason) {
    const LanguageTable language = numberedTexts();
    MacroLibrary library;
    const std::vector<std::string> cases[] = {
        {},
        {"teleport"},
        {"left", "twice"},
        {"media"},
        {"media", "louder"},
        {"dpi-lock", "0"},
        {"dpi-lock", "12"},
        {"dpi-lock", "850"},
        {"fire", "4", "0"},
        {"fire", "5", "256"},
        {"fire", "5"},
        {"key", "Ctrl+"},
        {"key", "A+B"},
        {"key", "Hyper+A"},
        {"key", "F13"},  // has no key code the mouse could send
        {"key", "Undefined"},
        {"macro", "Missing"},
    };
    for (const auto& c : cases) {
        const FunctionParse parsed = ParseFunction(c, language, library);
        EXPECT_FALSE(parsed.choice.has_value()) << (c.empty() ? "" : c[0]);
        // Each refusal must come with a reason that holds no line feed.
        EXPECT_FALSE(parsed.error.empty());
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
    }
}

TEST(FunctionNames, MacrosAreFoundByNameOrByPathWhenTheNameIsShared) {
    const LanguageTable language = numberedTexts();
    MacroLibrary library;
    MacroLocation selection;
    // AddMacro returns 0 and leaves selection on the new macro, which is how ItemAt(selection)
    // reaches it.
    ASSERT_EQ(library.AddMacro(u"Burst", selection), 0);
    library.ItemAt(selection)->macro->macroKeyIndex = 2;
    // Two folders with a macro of the same name each.
    uint32_t keyIndex = 3;
    for (const char16_t* folderName : {u"Games", u"Tools"}) {
        MacroLocation folder = MacroLocation::none();
        // folder first names the new folder, AddMacro then puts Reload into it and moves folder
        // onto that macro; Games gets key index 3 and Tools 4.
        ASSERT_EQ(library.AddFolder(folderName, folder), 0);
        ASSERT_EQ(library.AddMacro(u"Reload", folder), 0);
        library.ItemAt(folder)->macro->macroKeyIndex = keyIndex++;
    }

    const auto entries = MacroEntries(library);
    ASSERT_EQ(entries.size(), 3u);
    // Entries come in library order, with a folder's name and the macro's joined by a slash.
    EXPECT_EQ(entries[0].path, "Burst");
    EXPECT_EQ(entries[1].path, "Games/Reload");
    EXPECT_EQ(entries[2].path, "Tools/Reload");

    const FunctionParse unique = ParseFunction(words("macro Burst"), language, library);
    ASSERT_TRUE(unique.choice.has_value()) << unique.error;
    EXPECT_EQ(unique.choice->macro->macroKeyIndex, 2u);

    // The name alone is ambiguous: the reason names a path to use.
    const FunctionParse shared = ParseFunction(words("macro Reload"), language, library);
    EXPECT_FALSE(shared.choice.has_value());
    EXPECT_NE(shared.error.find("Games/Reload"), std::string::npos) << shared.error;

    const FunctionParse byPath = ParseFunction(words("macro Tools/Reload"), language, library);
    ASSERT_TRUE(byPath.choice.has_value()) << byPath.error;
    EXPECT_EQ(byPath.choice->function.name, u"t190Reload");
    EXPECT_EQ(byPath.choice->function.code, (ButtonCode{0x90, 0, 0}));
    ASSERT_NE(byPath.choice->macro, nullptr);
    EXPECT_EQ(byPath.choice->macro->macroKeyIndex, 4u);

    ButtonAssignment button;
    // Byte 1 is 0x01 here rather than the 0x00 the parser makes, and the name still comes from key
    // index 4, written as a path because the name Reload is shared.
    button.code = {0x90, 0x01, 0x00};
    button.macroKeyIndex = 4;
    EXPECT_EQ(StableFunctionName(button, library), "macro Tools/Reload");
}

}  // namespace
}  // namespace vexmo

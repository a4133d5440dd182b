// Stable, untranslated names of the button functions for scripts: "left", "media volume-up",
// "key Ctrl+Shift+A", "fire 50 3", "dpi-lock 7", "macro NAME". Parsing gives the same function
// (display name and code) as the button menu, its submenus and the assignment dialogs.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "buttons/ButtonCatalogue.h"
#include "macros/MacroLibrary.h"

namespace vexmo {

struct FunctionChoice {
    ButtonFunction function;
    const MacroRecord* macro = nullptr;  // the library's macro for a macro function
};

struct FunctionParse {
    std::optional<FunctionChoice> choice;
    std::string error;  // one line, when there is no choice
};

// The function named by the words (the first is the kind: "left", "media", "key", "macro" ...).
FunctionParse ParseFunction(std::span<const std::string> words, const LanguageTable& language,
                            const MacroLibrary& library);

// The stable name of what the button does; "code 0x.. 0x.. 0x.." for a code no name covers.
std::string StableFunctionName(const ButtonAssignment& button, const MacroLibrary& library);

// Every fixed function name ("left", "media mute", ...) for help and completion.
std::vector<std::string> FixedFunctionNames();

// The macros of the library by path ("Folder/Sub/Name"), in library order.
struct MacroEntry {
    std::string path;
    const MacroItem* item;
};
std::vector<MacroEntry> MacroEntries(const MacroLibrary& library);

}  // namespace vexmo

// Export and import of macros as files of the library's own format: one macro (.mkf) or many
// (.mbf). An import reads the file into a second library and takes items from it into the main
// library, where they get new key indexes; these functions do the taking and its placement rules.
#pragma once

#include <optional>
#include <string>

#include "macros/MacroLibrary.h"

namespace vexmo {

enum class ImportResult {
    Imported,      // something was added
    NameClash,     // a name exists at the insertion level: nothing was added
    NothingAdded,  // nothing to take, or no room where it would go
    NoMacroNamed,  // one macro: the file's selected location names no item
};

// The file name an export proposes: the selected macro's name + ".mkf" for one macro (none when
// the selection is missing or a folder: nothing is exported), the selected item's name + ".mbf"
// or "AllMacroKey.mbf" when nothing is selected for all.
std::optional<Text> ExportOneFileName(const MacroLibrary& library, const MacroLocation& selection);
Text ExportAllFileName(const MacroLibrary& library, const MacroLocation& selection);

// Adds the file's item at fileLocation as a macro at the selection's insertion level, with the
// file macro's content; a selected folder opens. The selection moves to the new macro.
ImportResult ImportOneMacro(MacroLibrary& library, MacroLocation& selection,
                            const MacroLibrary& file, const MacroLocation& fileLocation);

// Adds the items that fileLocation and the selection choose (a row of the file from the named
// slot up to its first free slot, or a single folder), folders with their children, after
// checking every name first. The selection ends at the last item created.
ImportResult ImportAllMacros(MacroLibrary& library, MacroLocation& selection,
                             const MacroLibrary& file, const MacroLocation& fileLocation);

}  // namespace vexmo

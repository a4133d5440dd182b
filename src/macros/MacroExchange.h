// Export and import of macros as files of the library's own format: one macro (.mkf) or many
// (.mbf). An import reads the file into a second library and takes items from it into the main
// library, where they get new key indexes; these functions do the taking and its placement rules.
#pragma once

#include <optional>
#include <string>

#include "macros/MacroLibrary.h"

namespace vexmo {

enum class ImportResult {
    Imported,       // something was added (leftOut counts what was not)
    NameClash,      // a name exists at the insertion level: nothing was added
    NothingAdded,   // nothing to take, or nothing of it could be added (leftOut says how much)
    NoRoom,         // one macro: its row is full, or the library file would grow too large
    NoMacroNamed,   // one macro: the file's selected location names no item with a name
    NotAMacroFile,  // the file cannot be read whole as a macro file: nothing was added
};

struct ImportOutcome {
    ImportResult result = ImportResult::NothingAdded;
    int added = 0;    // items added
    int leftOut = 0;  // items taken but not added: no room, a name clash found late, no name
    Text clashName;   // NameClash: the (cleaned) name that exists at the insertion level
};

// The file name an export proposes: the selected macro's name + ".mkf" for one macro (none when
// the selection is missing or a folder: nothing is exported), the selected item's name + ".mbf"
// or "AllMacroKey.mbf" when nothing is selected for all.
std::optional<Text> ExportOneFileName(const MacroLibrary& library, const MacroLocation& selection);
Text ExportAllFileName(const MacroLibrary& library, const MacroLocation& selection);

// Names taken from a file are cleaned (CleanName) first, and the macros' numbers brought within
// what the editors allow (loop type, repeat count, device steps). The library never grows beyond
// what its file may hold (kMacroLibraryMaxBytes, with room for any export's selected line) nor
// beyond 60 items a row.

// Adds the file's item at fileLocation as a macro at the selection's insertion level, with the
// file macro's content; a selected folder opens. The selection moves to the new macro.
ImportOutcome ImportOneMacro(MacroLibrary& library, MacroLocation& selection,
                             const MacroLibrary& file, const MacroLocation& fileLocation);

// Adds the items that fileLocation and the selection choose (a row of the file from the named
// slot up to its first free slot, or a single folder), folders with their children, after
// checking every name first. The selection ends at the last item created. What does not fit is
// left out and counted.
ImportOutcome ImportAllMacros(MacroLibrary& library, MacroLocation& selection,
                              const MacroLibrary& file, const MacroLocation& fileLocation);

// The import of a file as the macro manager runs it: only a file that reads whole (NotAMacroFile
// otherwise, the library untouched) is taken; one macro or all, as the file's selected line says.
ImportOutcome ImportMacroFile(MacroLibrary& library, MacroLocation& selection,
                              const std::string& path, bool all);

}  // namespace vexmo

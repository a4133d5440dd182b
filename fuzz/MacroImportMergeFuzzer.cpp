// Feeds arbitrary bytes to the macro import merge: they are read as a macro file (the import
// library and its selected line); the last bytes choose the selection in the main library, which
// holds a few folders and macros and, every other run, the file's own items too (so that names
// clash). Both imports ("one macro" and "all") then run, and what they leave must hold: a refused
// import changes nothing, names are clean and unique in each row, rows are compact where the
// import filled them, the file still fits and reads back whole, the selection names a used slot.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>

#include "FuzzFiles.h"
#include "base/UserText.h"
#include "macros/MacroExchange.h"
#include "macros/MacroLibraryFile.h"

namespace {

using namespace vexmo;

void check(bool holds) {
    if (!holds) std::abort();
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void buildLibrary(MacroLibrary& library) {
    MacroLocation folder;
    library.AddFolder(u"Games", folder);
    MacroLocation sub = folder;
    library.AddFolder(u"Shooter", sub);
    for (const char16_t* name : {u"Burst", u"Reload"}) {
        MacroLocation root;
        library.AddMacro(name, root);
        MacroLocation inFolder = folder;
        library.AddMacro(name, inFolder);
        MacroLocation inSub = sub;
        library.AddMacro(name, inSub);
    }
}

// The library as its file holds it.
std::string fileOf(const MacroLibrary& library, const std::string& path) {
    if (WriteMacroLibraryFile(path, library, MacroLocation::none()) != MacroLibraryWrite::Written)
        return "unwritable";
    return readBytes(path);
}

void checkLibrary(const MacroLibrary& library, const ImportOutcome& outcome,
                  const MacroLocation& selection, const std::string& before,
                  const std::string& path) {
    const std::string after = fileOf(library, path);
    if (outcome.result == ImportResult::NameClash) {
        check(!outcome.clashName.empty() && CleanName(outcome.clashName) == outcome.clashName);
        check(outcome.added == 0 && after == before);
    }
    if (outcome.result == ImportResult::Imported) {
        check(outcome.added > 0);
    } else {
        check(outcome.added == 0);
    }
    // Refused: nothing changed. Nothing added: at most the selected folder opened.
    if (outcome.result == ImportResult::NoRoom || outcome.result == ImportResult::NoMacroNamed)
        check(after == before);
    check(after != "unwritable");
    check(after.size() <= kMacroLibraryMaxBytes);
    // Names: clean, and never twice in one row.
    std::set<std::pair<std::array<int, 3>, Text>> seen;
    library.ForEachUsedSlot([&](const MacroLocation& at, const MacroItem& item) {
        check(CleanName(item.name) == item.name);
        const std::array<int, 3> row{at.stage, at.stage >= 1 ? at.stage0Index : -1,
                                     at.stage >= 2 ? at.stage1Index : -1};
        check(seen.insert({row, item.name}).second);
        check((item.macro != nullptr) == (item.isFolder != 1));
        if (item.macro) check(item.macro->actionNum <= MacroRecord::kMaxActions);
    });
    if (selection.stage >= 0) {
        const MacroItem* item = library.ItemAt(selection);
        check(item != nullptr && item->isUsed());
    }
    MacroLibrary again;
    check(ReadMacroLibraryFile(path, again).success);
    check(again.UsedSlotCount() == library.UsedSlotCount());
}

MacroLocation selectionFrom(const uint8_t* data, size_t size) {
    if (size < 4) return MacroLocation::none();
    const uint8_t* tail = data + size - 4;
    const int stage = tail[0] % 4 - 1;
    return {stage, tail[1] % 8, tail[2] % 8, tail[3] % 8};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string input = fuzz::ScratchPath("import.mbf");
    static const std::string output = fuzz::ScratchPath("library.mlf");
    fuzz::WriteBytes(input, data, size);

    MacroLibrary file;
    const MacroLibraryReadResult read = ReadMacroLibraryFile(input, file);
    // The manager takes only a file that reads whole.
    if (!read.complete()) return 0;

    for (const bool all : {false, true}) {
        MacroLibrary library;
        buildLibrary(library);
        if (size % 2 == 1) {
            // The file's own items first, so that the import meets its own names.
            MacroLocation none = MacroLocation::none();
            ImportAllMacros(library, none, file, MacroLocation::none());
        }
        MacroLocation selection = selectionFrom(data, size);
        const MacroItem* selected = std::as_const(library).ItemAt(selection);
        if (selected == nullptr || !selected->isUsed()) selection = MacroLocation::none();
        const std::string before = fileOf(library, output);
        check(before != "unwritable");
        const ImportOutcome outcome = all ? ImportAllMacros(library, selection, file, read.selected)
                                          : ImportOneMacro(library, selection, file, read.selected);
        checkLibrary(library, outcome, selection, before, output);
    }
    return 0;
}

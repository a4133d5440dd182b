#include "macros/MacroExchange.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/UserText.h"
#include "macros/MacroLibraryFile.h"

namespace vexmo {

namespace {

bool IsFolder(const MacroItem* item) {
    return item != nullptr && item->isUsed() && item->isFolder == 1;
}

// The slot at `index` of the row that `first` lies in (its level and parents kept).
MacroLocation AtIndex(MacroLocation first, int index) {
    if (first.stage == 0) first.stage0Index = index;
    if (first.stage == 1) first.stage1Index = index;
    if (first.stage == 2) first.stage2Index = index;
    return first;
}

int IndexIn(const MacroLocation& location) {
    return location.stage == 0   ? location.stage0Index
           : location.stage == 1 ? location.stage1Index
                                 : location.stage2Index;
}

// The used slots of a row from `first` on, up to the first free slot.
std::vector<MacroLocation> RunFrom(const MacroLibrary& file, const MacroLocation& first) {
    std::vector<MacroLocation> run;
    for (int i = IndexIn(first); i < MacroLibrary::kSlots; ++i) {
        const MacroLocation at = AtIndex(first, i);
        const MacroItem* item = file.ItemAt(at);
        if (item == nullptr || !item->isUsed()) break;
        run.push_back(at);
    }
    return run;
}

// The first child slot of a folder at a location (level 0 or 1).
MacroLocation FirstChild(const MacroLocation& folder) {
    return folder.stage == 0 ? MacroLocation::level1(folder.stage0Index, 0)
                             : MacroLocation::level2(folder.stage0Index, folder.stage1Index, 0);
}

// The item and everything below it, up to each row's first free slot.
int SubtreeSize(const MacroLibrary& file, const MacroLocation& at) {
    int size = 1;
    if (IsFolder(file.ItemAt(at)) && at.stage < 2) {
        for (const MacroLocation& child : RunFrom(file, FirstChild(at)))
            size += SubtreeSize(file, child);
    }
    return size;
}

void OpenFolder(MacroLibrary& library, const MacroLocation& location) {
    MacroItem* item = library.ItemAt(location);
    if (IsFolder(item)) item->folderIsOpen = 1;
}

// A macro from a file as the editors could have made it: one of the mouse's three loop types
// (others would spill into the button code's macro number), a repeat count of at least one, and
// the device step count its actions give.
void FitToEditors(MacroRecord& macro) {
    constexpr uint8_t kRepeat = 2;
    if (macro.loopType != 1 && macro.loopType != kRepeat && macro.loopType != 4)
        macro.loopType = kRepeat;
    if (macro.loopNum == 0) macro.loopNum = 1;
    macro.actionNum = std::min<uint32_t>(macro.actionNum, MacroRecord::kMaxActions);
    macro.commandActionNum = macro.CountDeviceSteps();
}

// Room kept for what an export writes beyond the library file: a longer selected line and a
// larger key counter.
constexpr size_t kExportMargin = 128;

// Adds items taken from a file to the library within its room: the bytes its file may still
// grow by, and the free slots of each row. Counts what it adds and what it leaves out.
class Importer {
public:
    enum class Added { Yes, Clash, NoRoom, NoName };

    explicit Importer(MacroLibrary& library) : library_(library) {
        const size_t used = MacroLibraryFileBytes(library, MacroLocation::none()) + kExportMargin;
        room_ = used < kMacroLibraryMaxBytes ? kMacroLibraryMaxBytes - used : 0;
    }

    // A macro named like the file's item at the selection's insertion level, with the file's
    // content; on Yes the selection names it.
    Added AddMacro(MacroLocation& selection, const MacroItem& from) {
        return add(selection, from, false);
    }
    Added AddFolder(MacroLocation& selection, const MacroItem& from) {
        return add(selection, from, true);
    }

    ImportOutcome outcome;

private:
    Added add(MacroLocation& selection, const MacroItem& from, bool folder) {
        const Added added = tryAdd(selection, from, folder);
        if (added == Added::Yes) {
            ++outcome.added;
        } else {
            ++outcome.leftOut;
        }
        return added;
    }

    Added tryAdd(MacroLocation& selection, const MacroItem& from, bool folder) {
        const Text name = CleanName(from.name);
        if (name.empty()) return Added::NoName;
        if (library_.NameExistsAtInsertionLevel(selection, name)) return Added::Clash;
        const size_t bytes = MacroItemFileBytesAtMost(from);
        if (bytes > room_) return Added::NoRoom;
        const MacroLocation before = selection;
        const int result =
            folder ? library_.AddFolder(name, selection) : library_.AddMacro(name, selection);
        if (result != 0) return Added::Clash;
        if (selection == before) return Added::NoRoom;  // a full row, or no folder allowed here
        room_ -= bytes;
        MacroItem* added = library_.ItemAt(selection);
        if (!folder && from.macro && added != nullptr && added->macro) {
            added->macro->CopyMacroContent(*from.macro);
            added->macro->name = name;
            FitToEditors(*added->macro);
        }
        return Added::Yes;
    }

    MacroLibrary& library_;
    size_t room_ = 0;
};

// The entries an import of all takes, by the file's selected location and whether a folder is
// selected in the library.
std::vector<MacroLocation> TakenEntries(const MacroLibrary& file, const MacroLocation& fileLocation,
                                        bool selectionIsFolder) {
    const MacroLocation at = fileLocation.normalized();
    const bool fileFolder = IsFolder(file.ItemAt(at));
    switch (at.stage) {
        case 0:
            if (fileFolder && !selectionIsFolder) return {at};
            return RunFrom(file, at);
        case 1:
            if (fileFolder && !selectionIsFolder) return {at};
            return RunFrom(file, at);
        case 2:
            return RunFrom(file, at);
        default:
            return RunFrom(file, MacroLocation::root(0));
    }
}

}  // namespace

std::optional<Text> ExportOneFileName(const MacroLibrary& library, const MacroLocation& selection) {
    const MacroItem* item = library.ItemAt(selection);
    if (item == nullptr || !item->isUsed() || item->isFolder == 1) return std::nullopt;
    return item->name + u".mkf";
}

Text ExportAllFileName(const MacroLibrary& library, const MacroLocation& selection) {
    const MacroItem* item = library.ItemAt(selection);
    if (item == nullptr || !item->isUsed()) return u"AllMacroKey.mbf";
    return item->name + u".mbf";
}

ImportOutcome ImportOneMacro(MacroLibrary& library, MacroLocation& selection,
                             const MacroLibrary& file, const MacroLocation& fileLocation) {
    ImportOutcome outcome;
    const MacroItem* from = file.ItemAt(fileLocation.normalized());
    if (!fileLocation.isSlot() || from == nullptr || !from->isUsed() ||
        CleanName(from->name).empty()) {
        outcome.result = ImportResult::NoMacroNamed;
        return outcome;
    }
    const MacroLocation before = selection;
    Importer importer(library);
    switch (importer.AddMacro(selection, *from)) {
        case Importer::Added::Yes:
            OpenFolder(library, before);
            outcome.result = ImportResult::Imported;
            outcome.added = 1;
            break;
        case Importer::Added::Clash:
            outcome.result = ImportResult::NameClash;
            outcome.clashName = CleanName(from->name);
            break;
        case Importer::Added::NoRoom:
        case Importer::Added::NoName:
            outcome.result = ImportResult::NoRoom;
            break;
    }
    return outcome;
}

ImportOutcome ImportAllMacros(MacroLibrary& library, MacroLocation& selection,
                              const MacroLibrary& file, const MacroLocation& fileLocation) {
    ImportOutcome nothing;
    const MacroLocation s = selection;
    const bool sFolder = IsFolder(std::as_const(library).ItemAt(s));
    const std::vector<MacroLocation> taken = TakenEntries(file, fileLocation, sFolder);
    if (taken.empty()) return nothing;

    // Every name is checked before anything is added; a selected folder in the file stands for
    // its whole content.
    const MacroItem* atL = file.ItemAt(fileLocation.normalized());
    const auto clashes = [&](const MacroItem& item) {
        const Text name = CleanName(item.name);
        if (name.empty() || !library.NameExistsAtInsertionLevel(s, name)) return false;
        nothing.clashName = name;  // the first clash is the one named
        return true;
    };
    const bool clash = fileLocation.isSlot() && IsFolder(atL)
                           ? clashes(*atL)
                           : std::any_of(taken.begin(), taken.end(), [&](const MacroLocation& at) {
                                 return clashes(*file.ItemAt(at));
                             });
    if (clash) {
        nothing.result = ImportResult::NameClash;
        return nothing;
    }

    Importer importer(library);
    MacroLocation last = s;
    // A folder's macro children (and, where allowed, its folder children with theirs) go into
    // the row that `into` selects.
    auto addChildren = [&](const MacroLocation& fileFolder, const MacroLocation& into,
                           bool withFolders, auto& self) -> void {
        if (fileFolder.stage >= 2) return;
        for (const MacroLocation& child : RunFrom(file, FirstChild(fileFolder))) {
            const MacroItem& item = *file.ItemAt(child);
            MacroLocation sel = into;
            if (item.isFolder != 1) {
                if (importer.AddMacro(sel, item) == Importer::Added::Yes) last = sel;
            } else if (withFolders) {
                if (importer.AddFolder(sel, item) == Importer::Added::Yes) last = sel;
                self(child, sel, false, self);
            } else {
                importer.outcome.leftOut += SubtreeSize(file, child);
            }
        }
    };

    OpenFolder(library, s);
    for (const MacroLocation& entry : taken) {
        const MacroItem& item = *file.ItemAt(entry);
        MacroLocation sel = s;
        if (item.isFolder != 1) {
            if (importer.AddMacro(sel, item) == Importer::Added::Yes) last = sel;
        } else if (!sFolder) {
            if (importer.AddFolder(sel, item) == Importer::Added::Yes) last = sel;
            addChildren(entry, sel, true, addChildren);
        } else if (s.stage == 0) {
            if (importer.AddFolder(sel, item) == Importer::Added::Yes) last = sel;
            addChildren(entry, sel, false, addChildren);
        } else {
            // A level-1 folder takes no folder: the entry is left out, and said so.
            importer.outcome.leftOut += SubtreeSize(file, entry);
        }
    }
    selection = last;
    ImportOutcome outcome = importer.outcome;
    outcome.result = outcome.added > 0 ? ImportResult::Imported : ImportResult::NothingAdded;
    return outcome;
}

ImportOutcome ImportMacroFile(MacroLibrary& library, MacroLocation& selection,
                              const std::string& path, bool all) {
    MacroLibrary file;
    const MacroLibraryReadResult read = ReadMacroLibraryFile(path, file);
    // Nothing of a broken or foreign file is added.
    if (!read.complete()) return {ImportResult::NotAMacroFile, 0, 0, {}};
    return all ? ImportAllMacros(library, selection, file, read.selected)
               : ImportOneMacro(library, selection, file, read.selected);
}

}  // namespace vexmo

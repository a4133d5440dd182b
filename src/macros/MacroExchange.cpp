#include "macros/MacroExchange.h"

#include <utility>
#include <vector>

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

void OpenFolder(MacroLibrary& library, const MacroLocation& location) {
    MacroItem* item = library.ItemAt(location);
    if (IsFolder(item)) item->folderIsOpen = 1;
}

// Adds a macro named like the file's item at the selection's insertion level and copies the
// file's content into it; true when it was added (the selection then names it).
bool AddMacroCopy(MacroLibrary& library, MacroLocation& selection, const MacroItem& from) {
    const MacroLocation before = selection;
    if (library.AddMacro(from.name, selection) != 0 || selection == before) return false;
    MacroItem* added = library.ItemAt(selection);
    if (from.macro && added != nullptr && added->macro) added->macro->CopyMacroContent(*from.macro);
    return true;
}

bool AddFolderNamed(MacroLibrary& library, MacroLocation& selection, const Text& name) {
    const MacroLocation before = selection;
    return library.AddFolder(name, selection) == 0 && !(selection == before);
}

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

ImportResult ImportOneMacro(MacroLibrary& library, MacroLocation& selection,
                            const MacroLibrary& file, const MacroLocation& fileLocation) {
    const MacroItem* from = file.ItemAt(fileLocation.normalized());
    if (!fileLocation.isSlot() || from == nullptr || !from->isUsed())
        return ImportResult::NoMacroNamed;
    const MacroLocation before = selection;
    if (library.NameExistsAtInsertionLevel(selection, from->name)) return ImportResult::NameClash;
    if (!AddMacroCopy(library, selection, *from)) return ImportResult::NothingAdded;
    OpenFolder(library, before);
    return ImportResult::Imported;
}

ImportResult ImportAllMacros(MacroLibrary& library, MacroLocation& selection,
                             const MacroLibrary& file, const MacroLocation& fileLocation) {
    const MacroLocation s = selection;
    const bool sFolder = IsFolder(std::as_const(library).ItemAt(s));
    const std::vector<MacroLocation> taken = TakenEntries(file, fileLocation, sFolder);
    if (taken.empty()) return ImportResult::NothingAdded;

    // Every name is checked before anything is added; a selected folder in the file stands for
    // its whole content.
    const MacroItem* atL = file.ItemAt(fileLocation.normalized());
    if (fileLocation.isSlot() && IsFolder(atL)) {
        if (library.NameExistsAtInsertionLevel(s, atL->name)) return ImportResult::NameClash;
    } else {
        for (const MacroLocation& entry : taken)
            if (library.NameExistsAtInsertionLevel(s, file.ItemAt(entry)->name))
                return ImportResult::NameClash;
    }
    OpenFolder(library, s);

    MacroLocation last = s;
    bool added = false;
    auto note = [&](const MacroLocation& at) {
        last = at;
        added = true;
    };
    // A folder's macro children (and, where allowed, its folder children with theirs) go into
    // the row that `into` selects.
    auto addChildren = [&](const MacroLocation& fileFolder, const MacroLocation& into,
                           bool withFolders, auto& self) -> void {
        if (fileFolder.stage >= 2) return;
        for (const MacroLocation& child : RunFrom(file, FirstChild(fileFolder))) {
            const MacroItem& item = *file.ItemAt(child);
            MacroLocation sel = into;
            if (item.isFolder != 1) {
                if (AddMacroCopy(library, sel, item)) note(sel);
            } else if (withFolders) {
                if (AddFolderNamed(library, sel, item.name)) note(sel);
                self(child, sel, false, self);
            }
        }
    };

    for (const MacroLocation& entry : taken) {
        const MacroItem& item = *file.ItemAt(entry);
        MacroLocation sel = s;
        if (item.isFolder != 1) {
            if (AddMacroCopy(library, sel, item)) note(sel);
        } else if (!sFolder) {
            if (AddFolderNamed(library, sel, item.name)) note(sel);
            addChildren(entry, sel, true, addChildren);
        } else if (s.stage == 0) {
            if (AddFolderNamed(library, sel, item.name)) note(sel);
            addChildren(entry, sel, false, addChildren);
        }
        // A folder entry while a level-1 folder is selected is skipped.
    }
    selection = last;
    return added ? ImportResult::Imported : ImportResult::NothingAdded;
}

}  // namespace vexmo

/*
 * Ties the macro library to its single file for one run. Load classifies what it found and may set
 * held_, the flag that Save, SaveAndReload and NoticeText all consult. So Load should run before
 * any save, since it clears the flag and then decides it afresh. SaveAndReload takes the reread
 * library only when the file came back complete and at least as large.
 */
#include "macros/MacroLibraryStore.h"

#include "settings/SetAside.h"

namespace vexmo {

std::string MacroLibraryPath(const std::string& dataDirectory) {
    return dataDirectory + "config/MacroLibraryFile.mlf";
}

MacroLibraryStore::Loaded MacroLibraryStore::Load(MacroLibrary& library) {
    // Cleared first so that a second Load decides afresh whether the file is held.
    held_ = false;
    Loaded loaded;
    const MacroLibraryReadResult read = ReadMacroLibraryFile(path_, library);
    loaded.items = library.UsedSlotCount();
    if (!read.opened) {
        loaded.state = read.openFailure == CStdioFileEx::OpenFailure::Missing
                           ? FileState::Missing
                           : FileState::Unreadable;
        // A missing file stays writable so the first save creates it; only an unreadable one is
        // held.
        held_ = loaded.state == FileState::Unreadable;
        return loaded;
    }
    if (read.success) {
        loaded.state = FileState::Read;
        return loaded;
    }
    loaded.state = FileState::Damaged;
    loaded.lost = read.droppedBlocks;
    loaded.keptAs = SetAsideDamaged(path_);
    if (loaded.keptAs.empty()) {
        // Neither readable whole nor movable: never written over.
        held_ = true;
        return loaded;
    }
    // What could be read is the library now; a failure here leaves the file to the next save.
    Save(library);
    return loaded;
}

MacroLibraryStore::Saved MacroLibraryStore::Save(const MacroLibrary& library) {
    if (held_) return Saved::Held;
    switch (WriteMacroLibraryFile(path_, library, MacroLocation::none())) {
        case MacroLibraryWrite::Written:
            return Saved::Written;
        case MacroLibraryWrite::TooLarge:
            return Saved::TooLarge;
        case MacroLibraryWrite::NotReadable:
            return Saved::NotReadable;
        case MacroLibraryWrite::Failed:
            break;
    }
    return Saved::Failed;
}

MacroLibraryStore::Saved MacroLibraryStore::SaveAndReload(MacroLibrary& library) {
    const Saved saved = Save(library);
    if (saved != Saved::Written) return saved;
    MacroLibrary back;
    const MacroLibraryReadResult read = ReadMacroLibraryFile(path_, back);
    // Reading into a separate library means a short or incomplete read leaves the edited library
    // untouched.
    if (!read.complete() || back.UsedSlotCount() < library.UsedSlotCount())
        return Saved::ReadBackShort;
    library = std::move(back);
    return Saved::Written;
}

int MacroLibraryStore::NoticeText(Saved saved) {
    switch (saved) {
        case Saved::Written:
            return 0;
        case Saved::Held:
            // After the first Held notice, later Held results return 0 for the rest of this
            // store's life.
            if (heldTold_) return 0;
            heldTold_ = true;
            return kTextHeld;
        case Saved::TooLarge:
            return kTextTooLarge;
        case Saved::NotReadable:
        case Saved::Failed:
        case Saved::ReadBackShort:
            break;
    }
    return kTextNotSaved;
}

}  // namespace vexmo

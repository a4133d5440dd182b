// The macro library's own file for one run. The start reads it: a damaged file is set aside and
// what could be read of it becomes the file again; a file that cannot be read is left alone and
// never written for the whole run. Saving never puts a file in its place that holds fewer items
// than the library.
#pragma once

#include <string>

#include "macros/MacroLibraryFile.h"
#include "settings/FileState.h"

namespace vexmo {

class MacroLibraryStore {
public:
    // What the start found.
    struct Loaded {
        FileState state = FileState::Missing;
        std::string keptAs;  // where a damaged file was set aside; empty when it was not
        int items = 0;       // items in the library now
        int lost = 0;        // blocks of a damaged file that could not be read
    };

    enum class Saved {
        Written,       // the file holds the library
        Held,          // the file is one this run may not write (unreadable at start)
        TooLarge,      // the library is larger than the file may be: the old file stays
        NotReadable,   // the written text would not read back whole: the old file stays
        Failed,        // the file could not be written: the old file stays
        ReadBackShort  // written, but it read back with fewer items: the library is kept
    };

    MacroLibraryStore() = default;
    explicit MacroLibraryStore(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }
    bool held() const { return held_; }

    // Reads the file into the library (left as it was when the file cannot be opened).
    Loaded Load(MacroLibrary& library);
    // Writes the library, unless the file is held or the text would not read back whole.
    Saved Save(const MacroLibrary& library);
    // Saves, then reads the file back so the records take their items' names; when the file
    // gives fewer items than the library holds, the library stays as it is.
    Saved SaveAndReload(MacroLibrary& library);

    // The language text that tells the user why a save did not happen; 0 when there is nothing
    // to tell. That the file is held (told at start already) is told once a run.
    int NoticeText(Saved saved);

    static constexpr int kTextNotSaved = 440;
    static constexpr int kTextHeld = 441;
    static constexpr int kTextTooLarge = 442;

private:
    std::string path_;
    bool held_ = false;
    bool heldTold_ = false;
};

// The file name of the library inside the data folder.
std::string MacroLibraryPath(const std::string& dataDirectory);

}  // namespace vexmo

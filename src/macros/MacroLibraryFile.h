// The macro library file (and the macro export files, which share its format): UTF-16LE lines
// with the library's next key index, a selected location and one block per used slot.
#pragma once

#include <cstdint>
#include <string>

#include "base/CStdioFileEx.h"
#include "macros/MacroLibrary.h"

namespace vexmo {

struct MacroLibraryReadResult {
    // Read whole: opened, every line placed, every item stored where the file puts it.
    bool success = false;
    bool opened = false;
    CStdioFileEx::OpenFailure openFailure = CStdioFileEx::OpenFailure::None;
    bool headerRead = false;    // the first three lines were as they must be
    int items = 0;              // items stored
    int droppedBlocks = 0;      // blocks that could not be read and were left out
    int skippedLines = 0;       // lines passed over to find the next block
    int movedItems = 0;         // items whose slot was taken, kept in a free slot of its row
    bool cutShort = false;      // a read error, or a file or line over the size limits
    uint32_t nextKeyIndex = 0;  // what the library holds after the read
    MacroLocation selected;     // line 3; none() when it was not read or names no slot

    // Everything the file holds is in the library, though perhaps not where the file put it.
    bool complete() const {
        return opened && headerRead && droppedBlocks == 0 && skippedLines == 0 && !cutShort;
    }
};

enum class MacroLibraryWrite {
    Written,      // the file holds the library
    TooLarge,     // the file would be larger than the reader accepts: nothing written
    NotReadable,  // the file would not read back whole: nothing written
    Failed,       // the file could not be written (missing folder, no permission, disk full)
};

// The size limit of a library file: what the reader accepts.
constexpr size_t kMacroLibraryMaxBytes = CStdioFileEx::kMaxFileBytes;

// Writes every used slot of the library, with `selected` in line 3 (the library file itself is
// written with none()). The text is read back before the file is touched: one that would not
// give every item back, or would exceed the size limit, is not written. Whenever the result is
// not Written the old file stays as it was.
MacroLibraryWrite WriteMacroLibraryFile(const std::string& path, const MacroLibrary& library,
                                        const MacroLocation& selected);

// Rebuilds the library from the file. A file that cannot be opened leaves the library as it
// was. A line that cannot be placed does not end the load: the block it belongs to is left out
// and reading goes on at the next block's name line. A block for a slot that is taken already
// goes to the first free slot of the same row.
MacroLibraryReadResult ReadMacroLibraryFile(const std::string& path, MacroLibrary& library);

// The size in bytes of the file the writer makes of the library.
size_t MacroLibraryFileBytes(const MacroLibrary& library, const MacroLocation& selected);
// At most how many bytes one item adds to a library file, on whatever level it is stored and
// whatever key index it receives.
size_t MacroItemFileBytesAtMost(const MacroItem& item);

}  // namespace vexmo

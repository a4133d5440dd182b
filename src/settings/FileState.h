// What reading one of the user's settings or profile files found.
#pragma once

namespace vexmo {

enum class FileState {
    Read,        // read without fault
    Missing,     // not there (a first start)
    Unreadable,  // there, but could not be opened (permissions, not a regular file)
    Damaged,     // opened, but malformed, cut short or over the size limits
};

}  // namespace vexmo

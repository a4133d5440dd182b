// What reading one of the user's settings or profile files found.
#pragma once

#include "base/CStdioFileEx.h"

namespace vexmo {

enum class FileState {
    Read,        // read without fault
    Missing,     // not there (a first start)
    Unreadable,  // there, but could not be opened (permissions, not a regular file)
    Damaged,     // opened, but malformed, cut short or over the size limits
};

// What a file that could not be opened for reading counts as.
inline FileState StateOfOpenFailure(CStdioFileEx::OpenFailure failure) {
    switch (failure) {
        case CStdioFileEx::OpenFailure::Missing:
            return FileState::Missing;
        case CStdioFileEx::OpenFailure::Denied:
        case CStdioFileEx::OpenFailure::NotRegular:
            return FileState::Unreadable;
        default:
            return FileState::Damaged;
    }
}

}  // namespace vexmo

// Keeps a damaged file of the user's before the defaults replace it.
#pragma once

#include <string>

namespace vexmo {

// Renames path to "<path>.damaged-<YYYYMMDD-HHMMSS>" (with "-2", "-3"... when that name is
// taken). Returns the new name; empty when the file is not there or could not be renamed.
std::string SetAsideDamaged(const std::string& path);

}  // namespace vexmo

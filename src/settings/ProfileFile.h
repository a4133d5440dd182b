// The profile file: one ProfileRecord as 93 UTF-16LE text lines, read by position.
#pragma once

#include <string>

#include "settings/FileState.h"
#include "settings/ProfileRecord.h"

namespace vexmo {

struct ConfigModel;

// Writes the record to path; false when the file could not be written (the old file stays).
bool SaveProfileFile(const ProfileRecord& record, const std::string& path);
// Reads a whole profile file into the record; false when the file is missing, malformed or
// truncated (the fields read before the fault keep their new values).
bool ReadProfileFile(ProfileRecord& record, const std::string& path);
// Reads as ReadProfileFile and tells what was found.
FileState ReadProfile(ProfileRecord& record, const std::string& path);
// Reads path into the slot; when that fails the slot takes the factory defaults and the result
// is false. The defaults are written to the slot's own path entry (not to path); when that is the
// damaged file, it is first set aside (model.problems learns its new name). A file that exists but
// cannot be opened is left alone, and the slot is kept from being written for the rest of the run.
// Defaults that could not be written are named in model.problems.unwritten.
bool LoadProfileFile(ConfigModel& model, int slot, const std::string& path);

}  // namespace vexmo

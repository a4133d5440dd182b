// The names of a profile as the user or an imported file gives them: each kept on its line of
// the profile file and within the name length (CleanName).
#pragma once

#include "base/UserText.h"

namespace vexmo {

struct ProfileRecord;

// The profile name, the button, macro, polling-rate and lighting names of an imported record,
// cleaned. An imported profile name that cleans to nothing keeps the name the slot had before.
void CleanImportedNames(ProfileRecord& imported, TextView previousProfileName);

}  // namespace vexmo

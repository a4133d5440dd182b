// Where the programs find themselves and keep their files: the folder of the executable, the
// folder of its skins and user guide, the per-user data folder that the window and vexmoctl share
// and the user's configuration folder.
#pragma once

#include <string>

namespace vexmo {

// $XDG_DATA_HOME (default ~/.local/share) + "/VexmoraData20240827B/", with a trailing '/'.
std::string DefaultDataDirectory();
// $XDG_CONFIG_HOME (default ~/.config), without a trailing '/'.
std::string DefaultConfigHome();
// The folder of the resolved executable, with a trailing '/'; falls back to the folder of argv0.
std::string ExecutableDirectory(const char* argv0);
// The folder holding the program's skins/ and guide/ (AppDirectory), with a trailing '/': the
// program's own folder when skins/ lies in it (the build tree), else "<prefix>/share/vexmo/" for a
// program installed in "<prefix>/bin/". The program's folder when neither holds skins/.
std::string ResourceDirectory(const std::string& programDirectory);
// Creates the data folder (one level) and its config folder when missing; failures are left to
// the file operations that follow, which fall back to defaults.
void EnsureDataDirectory(const std::string& dataDirectory);

}  // namespace vexmo

// Where the program's own documentation lies: installed beside the program, or in the build
// folder; the link at the bottom of the main window opens it.
#pragma once

#include <string>

namespace vexmo {

// The documentation page for the program folder (ends with '/'): "<prefix>/share/doc/vexmo/"
// when the program is installed in "<prefix>/lib/vexmo/", else "doc/" in the program folder.
// README.html is preferred to README.md. Returns an absolute path, or empty when none exists.
std::string FindDocumentation(const std::string& appDirectory);

// A file: address for an absolute path.
std::string FileUrl(const std::string& path);

}  // namespace vexmo

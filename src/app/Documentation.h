// The user guide the link at the bottom of the main window opens: "guide/en.html" and
// "guide/zh.html" in AppDirectory (the build tree, or "<prefix>/share/vexmo/" once installed).
#pragma once

#include <string>

namespace vexmo {

// The guide's page in the chosen language, else the other language's; an absolute path, empty
// when AppDirectory (ends with '/') holds neither.
std::string FindUserGuide(const std::string& appDirectory, bool chinese);

// A file: address for an absolute path.
std::string FileUrl(const std::string& path);

}  // namespace vexmo

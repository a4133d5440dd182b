// The one-way dependency rule of the sources: every folder under src/ belongs to a layer, and a
// file may include only the layers its own layer names. The tables are the rule; amend them on
// purpose.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vexmo::layers {

struct Violation {
    std::string file;     // relative to the source root
    std::string include;  // as written
    std::string reason;
};

// Checks every #include "…" of every .h and .cpp file below root.
std::vector<Violation> CheckIncludes(const std::filesystem::path& root);

}  // namespace vexmo::layers

// The names of the single running instance: its lock, kept beside the data it guards (the data
// folder's config/), and its local socket in the runtime folder. Shared by the window and the
// command-line tool; plain C++.
#pragma once

#include <string>

namespace vexmo::platform {

// The instance lock's name: one program per data folder holds it.
constexpr const char* kInstanceLockName = "20210610 Mouse 33XX";

// The lock name as a file name: letters, digits, '-' and '_'.
std::string InstanceFileStem(const std::string& lockName);
// The lock file in lockFolder.
std::string InstanceLockPath(const std::string& lockFolder, const std::string& lockName);
// The socket's name in the runtime folder. It carries a digest of the lock folder, so windows
// of different data folders never take each other's socket.
std::string InstanceSocketName(const std::string& lockFolder, const std::string& lockName);

}  // namespace vexmo::platform

/*
 * Builds the lock file path and the socket name from a folder and a lock name. Both share the stem
 * InstanceFileStem makes, and the socket name adds a digest of the resolved folder.
 */
#include "platform/InstancePaths.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace vexmo::platform {

namespace {

std::string withoutSlash(std::string folder) {
    // Trailing slashes are cut, but a lone "/" is kept: "/data//" becomes "/data".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

}  // namespace

std::string InstanceFileStem(const std::string& lockName) {
    std::string stem = lockName;
    for (char& c : stem) {
        const auto u = static_cast<unsigned char>(c);
        // Each byte other than a letter, digit, '-' or '_' becomes '_', so the length stays the
        // same: "a b.c" gives "a_b_c".
        if (!std::isalnum(u) && c != '-' && c != '_') c = '_';
    }
    return stem;
}

std::string InstanceLockPath(const std::string& lockFolder, const std::string& lockName) {
    return withoutSlash(lockFolder) + "/" + InstanceFileStem(lockName) + ".lock";
}

std::string InstanceSocketName(const std::string& lockFolder, const std::string& lockName) {
    // The folder as the file system names it, so that every spelling of it gives one name.
    std::string folder = withoutSlash(lockFolder);
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(folder.c_str(), nullptr),
                                                           &std::free);
    // When realpath fails, as for a folder that does not exist yet, the path as spelled is hashed
    // instead.
    if (real) folder = real.get();
    uint64_t digest = 0xcbf29ce484222325u;  // FNV-1a
    for (const char c : folder) {
        digest ^= static_cast<unsigned char>(c);
        digest *= 0x100000001b3u;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest));
    // The 64-bit digest prints as 16 hex digits, of which only the first 12 are kept.
    return InstanceFileStem(lockName) + "-" + std::string(hex, 12) + ".socket";
}

}  // namespace vexmo::platform

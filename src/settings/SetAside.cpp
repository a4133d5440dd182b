/*
 * Moves a damaged file aside under a time-stamped name that is still free, so the defaults written
 * next do not overwrite what the user had.
 */
#include "settings/SetAside.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>

namespace vexmo {

std::string SetAsideDamaged(const std::string& path) {
    struct stat st {};
    // lstat treats a symbolic link as present even when its target is gone.
    if (lstat(path.c_str(), &st) != 0) return {};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + ".damaged-" + stamp;
    // After 999 taken names it gives up and returns empty; the file stays where it was.
    for (int n = 1; n < 1000; ++n) {
        const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
        if (lstat(name.c_str(), &st) == 0) continue;
        return std::rename(path.c_str(), name.c_str()) == 0 ? name : std::string{};
    }
    return {};
}

}  // namespace vexmo

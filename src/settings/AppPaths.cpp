/*
 * Works out the folders the programs use from environment variables and the running executable.
 * The data and configuration roots follow the XDG variables, falling back to HOME and then /tmp.
 * The executable's folder comes from /proc/self/exe, or from argv0 if that link cannot be read.
 * EnsureDataDirectory expects the trailing-'/' form that DefaultDataDirectory returns.
 */
#include "settings/AppPaths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace vexmo {

namespace fs = std::filesystem;

namespace {

// An empty path becomes "/"; a path already ending in '/' is returned unchanged.
std::string withSlash(std::string path) {
    if (path.empty() || path.back() != '/') path.push_back('/');
    return path;
}

}  // namespace

std::string DefaultDataDirectory() {
    std::string base;
    // The XDG value is used only when it is absolute; a relative or empty value falls through to
    // HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::string(home) + "/.local/share";
    } else {
        base = "/tmp";
    }
    // For example, with HOME=/home/u and no XDG_DATA_HOME this gives
    // "/home/u/.local/share/VexmoraData20240827B/".
    return withSlash(base) + "VexmoraData20240827B/";
}

std::string DefaultConfigHome() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') return xdg;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.config";
    return "/tmp/.config";
}

std::string ExecutableDirectory(const char* argv0) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // argv0 is made absolute against the current directory.
    if (ec || exe.empty()) exe = fs::absolute(argv0 ? argv0 : "", ec);
    return withSlash(exe.parent_path().string());
}

std::string ResourceDirectory(const std::string& programDirectory) {
    std::error_code ec;
    // The empty entry tests the program's own folder first, so a build tree wins over the
    // installed layout.
    for (const char* below : {"", "../share/vexmo/"}) {
        const fs::path folder = fs::path(programDirectory) / below;
        if (fs::is_directory(folder / "skins", ec))
            return withSlash(fs::weakly_canonical(folder, ec).string());
    }
    // Returned exactly as passed in.
    return programDirectory;
}

void EnsureDataDirectory(const std::string& dataDirectory) {
    std::error_code ec;
    // The folder without its trailing '/'. Its parent normally exists; a fresh account may lack
    // ~/.local/share, so that is created too.
    const fs::path data = fs::path(dataDirectory).parent_path();
    // create_directories makes every missing level; errors land in ec and are ignored, as are
    // those of the next two calls.
    fs::create_directories(data.parent_path(), ec);
    fs::create_directory(data, ec);
    fs::create_directory(data / "config", ec);
}

}  // namespace vexmo

/*
 * Checks that each .h and .cpp file under a root quotes #include only for files of layers its own
 * layer may include. Every such file is collected and sorted, and each quoted include line is
 * matched. A file's layer comes from its top folder; in folders split between a window-free and a
 * window layer, it depends on whether the file's stem is listed in core.cmake or in another .cmake
 * fragment there. One FragmentCache serves the lookups for both including and included files. Each
 * breach becomes a Violation naming the file, the include and the reason.
 */
#include "IncludeRules.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace vexmo::layers {

namespace fs = std::filesystem;

namespace {

// Layers, lowest first, with the layers each may include (its own among them).
struct LayerRule {
    const char* layer;
    std::vector<std::string> mayInclude;
};
// LayerNamed throws for a name missing here, so every layer kFolders can give an including file
// must appear in this table.
const LayerRule kLayers[] = {
    {"base", {"base"}},
    {"model", {"base", "model"}},
    {"device", {"base", "model", "device"}},
    {"platform", {"base", "platform"}},
    {"toolkit", {"base", "platform", "toolkit"}},
    {"windows", {"base", "model", "device", "platform", "toolkit", "windows"}},
    // vexmoctl: no window, so neither the toolkit nor the windows, and never the window program.
    {"tool", {"base", "model", "device", "platform", "tool"}},
    {"program", {"base", "model", "device", "platform", "toolkit", "windows", "tool", "program"}},
};

// The layer of each folder. A subsystem folder holds both window-free files (listed in its
// core.cmake, built into vexmo_core) and window files (listed in its other fragments).
struct FolderRule {
    const char* folder;
    const char* coreLayer;
    const char* guiLayer;
};
// Only the first path component is matched, so deeper folders take their top folder's layer.
const FolderRule kFolders[] = {
    {"base", "base", "base"},
    {"settings", "model", "windows"},
    {"macros", "model", "windows"},
    {"buttons", "model", "windows"},
    {"performance", "model", "windows"},
    {"device", "device", "device"},
    {"platform", "platform", "platform"},
    {"ui", "toolkit", "toolkit"},
    {"app", "program", "program"},
    {"ctl", "tool", "tool"},
};

// Takes everything before the first slash; a path with no slash is compared whole as if it were a
// folder name.
const FolderRule* FolderOf(const std::string& relative) {
    const std::string top = relative.substr(0, relative.find('/'));
    for (const FolderRule& rule : kFolders)
        if (top == rule.folder) return &rule;
    return nullptr;
}

const LayerRule& LayerNamed(const std::string& name) {
    for (const LayerRule& rule : kLayers)
        if (name == rule.layer) return rule;
    throw std::logic_error("no layer " + name);
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stems of the files a folder's fragments list: core.cmake apart from the others.
struct Fragments {
    std::set<std::string> core;
    std::set<std::string> gui;
};

class FragmentCache {
public:
    explicit FragmentCache(fs::path root) : root_(std::move(root)) {}

    // Reads a folder's fragments once and keeps them for later calls. A folder that is not a
    // directory caches empty sets, so its split-layer files then get no layer.
    const Fragments& of(const fs::path& folder) {
        auto found = cache_.find(folder);
        if (found != cache_.end()) return found->second;
        Fragments fragments;
        // Keeps only the stem, so Name.cpp and Name.h listed in a fragment count as one listing.
        const std::regex listed(R"(\$\{CMAKE_CURRENT_LIST_DIR\}/([A-Za-z0-9_]+)\.(cpp|h))");
        if (fs::is_directory(root_ / folder)) {
            for (const auto& entry : fs::directory_iterator(root_ / folder)) {
                if (entry.path().extension() != ".cmake") continue;
                const std::string text = ReadAll(entry.path());
                std::set<std::string>& into =
                    entry.path().filename() == "core.cmake" ? fragments.core : fragments.gui;
                for (std::sregex_iterator it(text.begin(), text.end(), listed), end; it != end;
                     ++it)
                    into.insert((*it)[1]);
            }
        }
        // References into a std::map stay valid as more folders are added, so callers may keep the
        // returned Fragments.
        return cache_.emplace(folder, std::move(fragments)).first->second;
    }

private:
    fs::path root_;
    std::map<fs::path, Fragments> cache_;
};

// The layer of a file given relative to the root; empty with a reason when it has none.
std::string LayerOf(const std::string& relative, FragmentCache& fragments, std::string* reason) {
    const FolderRule* folder = FolderOf(relative);
    if (folder == nullptr) {
        *reason = "its folder belongs to no layer";
        return {};
    }
    // For "settings/Foo.cpp" the layers differ (model, windows), so Foo is looked up in the
    // settings fragments; for "device/Bar.h" both are device and no fragment is read.
    if (std::string(folder->coreLayer) == folder->guiLayer) return folder->coreLayer;
    const fs::path path(relative);
    const Fragments& listed = fragments.of(path.parent_path());
    const std::string stem = path.stem().string();
    if (listed.core.count(stem) != 0) return folder->coreLayer;
    if (listed.gui.count(stem) != 0) return folder->guiLayer;
    *reason = "it is listed in no build fragment of its folder, so its layer is unknown";
    return {};
}

}  // namespace

std::vector<Violation> CheckIncludes(const fs::path& root) {
    std::vector<Violation> violations;
    FragmentCache fragments(root);
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const fs::path& path = entry.path();
        if (entry.is_regular_file() && (path.extension() == ".h" || path.extension() == ".cpp"))
            files.push_back(path);
    }
    // Sorting fixes the order of the violations from run to run.
    std::sort(files.begin(), files.end());

    // Angle-bracket includes never match, so system and library headers go unchecked.
    const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    for (const fs::path& path : files) {
        const std::string relative = fs::relative(path, root).generic_string();
        std::string reason;
        const std::string layer = LayerOf(relative, fragments, &reason);
        std::istringstream lines(ReadAll(path));
        std::string line;
        while (std::getline(lines, line)) {
            std::smatch match;
            if (!std::regex_search(line, match, include)) continue;
            const std::string included = match[1];
            // A file without a layer reports each of its quoted includes with the same reason.
            if (layer.empty()) {
                violations.push_back({relative, included, reason});
                continue;
            }
            // An include such as "IncludeRules.h", with no slash, is reported without any lookup
            // of its target's layer.
            if (included.find('/') == std::string::npos) {
                violations.push_back({relative, included, "includes are written from src/"});
                continue;
            }
            std::string targetReason;
            // The included path is resolved against the same root as the including file.
            const std::string target = LayerOf(included, fragments, &targetReason);
            if (target.empty()) {
                violations.push_back({relative, included, "the included file: " + targetReason});
                continue;
            }
            const std::vector<std::string>& allowed = LayerNamed(layer).mayInclude;
            if (std::find(allowed.begin(), allowed.end(), target) == allowed.end())
                violations.push_back(
                    {relative, included,
                     "a " + layer + " file may not include a " + target + " file"});
        }
    }
    return violations;
}

}  // namespace vexmo::layers

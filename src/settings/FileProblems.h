// What loading and saving the settings and profile files found wrong, kept for the user to be
// told: by the window once it shows, by vexmoctl on the terminal.
#pragma once

#include <string>
#include <vector>

namespace vexmo {

// A profile path entry that was not taken, and why.
struct RejectedProfilePath {
    enum class Reason {
        Outside,      // not inside config/
        NotAProfile,  // inside config/ but no ".psf" file (say config.ini or the macro library)
        NotItsOwn,    // the file of another slot
    };
    int slot = 0;
    std::string path;
    Reason reason = Reason::Outside;
    bool operator==(const RejectedProfilePath&) const = default;
};

struct FileProblems {
    std::vector<std::string> setAside;               // damaged files, kept under their new names
    std::vector<std::string> unreadable;             // files that exist but could not be opened
    std::vector<RejectedProfilePath> rejectedPaths;  // replaced by the slot's own default path
    std::vector<std::string> unwritten;              // files the load had to write but could not
    bool any() const {
        return !setAside.empty() || !unreadable.empty() || !rejectedPaths.empty() ||
               !unwritten.empty();
    }
};

// What a save could not write: each of these files keeps its old content.
struct SaveReport {
    std::vector<std::string> failed;
    bool retried = false;  // the change stays due and is written once that works again
    bool ok() const { return failed.empty(); }
};

// One line of text per problem (without a program prefix or line feed), for the terminal: what
// the paths hold that could move its cursor or split the line shows escaped (TerminalSafe).
std::vector<std::string> DescribeFileProblems(const FileProblems& problems,
                                              const std::string& configFolder);

// "a, b and c", each made safe for the terminal.
std::string JoinPaths(const std::vector<std::string>& paths);

}  // namespace vexmo

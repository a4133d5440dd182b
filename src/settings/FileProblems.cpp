/*
 * Turns what loading found wrong into terminal lines and joins path lists into one phrase, passing
 * every path through TerminalSafe on the way out.
 */
#include "settings/FileProblems.h"

#include "base/UserText.h"

namespace vexmo {

std::vector<std::string> DescribeFileProblems(const FileProblems& problems,
                                              const std::string& configFolder) {
    std::vector<std::string> lines;
    // Lines come out grouped by kind in a fixed order: set-aside files, unreadable files, rejected
    // profile paths, then unwritten files.
    for (const std::string& path : problems.setAside)
        lines.push_back("a damaged file was replaced by the defaults and kept as " + path);
    for (const std::string& path : problems.unreadable) {
        lines.push_back(path +
                        " cannot be read (check its permissions); it is left as it is and the "
                        "defaults are used instead");
    }
    for (const RejectedProfilePath& rejected : problems.rejectedPaths) {
        // Slots count from 0 but are shown from 1, so slot 0 reads "profile 1".
        const std::string what =
            "the path \"" + rejected.path + "\" of profile " + std::to_string(rejected.slot + 1);
        switch (rejected.reason) {
            case RejectedProfilePath::Reason::Outside:
                lines.push_back(what + " lies outside " + configFolder +
                                "; the slot's own file is used instead");
                break;
            case RejectedProfilePath::Reason::NotAProfile:
                lines.push_back(what +
                                " names no profile file (.psf); the slot's own file is used "
                                "instead");
                break;
            case RejectedProfilePath::Reason::NotItsOwn:
                lines.push_back(what +
                                " names another profile's file; the slot's own file is used "
                                "instead");
                break;
        }
    }
    for (const std::string& path : problems.unwritten)
        lines.push_back(path + " could not be written");
    // Paths come from the environment and the settings file: nothing in them may reach the
    // terminal raw.
    for (std::string& line : lines)
        line = TerminalSafe(line);
    return lines;
}

std::string JoinPaths(const std::vector<std::string>& paths) {
    std::string text;
    for (size_t i = 0; i < paths.size(); ++i) {
        // The separator goes before each path but the first: ", " between paths and " and " before
        // the last. So {"a","b","c"} gives "a, b and c", two paths give "a and b", one path gives
        // just itself, and none gives an empty text.
        if (i > 0) text += i + 1 == paths.size() ? " and " : ", ";
        text += TerminalSafe(paths[i]);
    }
    return text;
}

}  // namespace vexmo

// The link at the bottom of the main window finds the program's documentation, or is hidden.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Documentation.h"
#include "settings/TestFiles.h"

namespace vexmo::test {
namespace {

TEST(Documentation, FoundInstalledOrInTheBuildFolder) {
    struct Case {
        const char* what;
        std::vector<std::string> files;  // below the temporary prefix
        std::string appFolder;           // below the prefix
        std::string found;               // below the prefix; empty for none
    };
    const Case cases[] = {
        {"installed",
         {"share/doc/vexmo/README.md", "lib/vexmo/doc/README.md"},
         "lib/vexmo/",
         "share/doc/vexmo/README.md"},
        {"installed, HTML preferred",
         {"share/doc/vexmo/README.md", "share/doc/vexmo/README.html"},
         "lib/vexmo/",
         "share/doc/vexmo/README.html"},
        {"build folder", {"build/doc/README.md"}, "build/", "build/doc/README.md"},
        {"a folder named like the page is no page", {"build/doc/README.md/x"}, "build/", ""},
        {"none", {}, "lib/vexmo/", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir prefix;
        std::filesystem::create_directories(prefix.file(c.appFolder));
        for (const std::string& f : c.files) {
            std::filesystem::create_directories(
                std::filesystem::path(prefix.file(f)).parent_path());
            std::ofstream(prefix.file(f)) << "# Vexmo\n";
        }
        const std::string expected =
            c.found.empty() ? "" : std::filesystem::canonical(prefix.file(c.found)).string();
        EXPECT_EQ(FindDocumentation(prefix.dir() + c.appFolder), expected);
    }
    EXPECT_EQ(FindDocumentation(""), "");
    EXPECT_EQ(FileUrl("/usr/share/doc/vexmo/README.md"), "file:///usr/share/doc/vexmo/README.md");
    EXPECT_EQ(FileUrl("/opt/my docs/README.md"), "file:///opt/my%20docs/README.md");
}

}  // namespace
}  // namespace vexmo::test

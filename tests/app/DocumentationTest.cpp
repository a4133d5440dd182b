// Where the program finds its skins and user guide (AppDirectory) in the build tree and once
// installed, and which page of the guide the link at the bottom of the main window opens.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "settings/AppPaths.h"
#include "app/Documentation.h"
#include "settings/TestFiles.h"

namespace vexmo::test {
namespace {

namespace fs = std::filesystem;

// Creates the files (and the folders of paths ending with '/') below the prefix.
void layOut(const TempDir& prefix, const std::vector<std::string>& paths) {
    for (const std::string& p : paths) {
        if (p.ends_with('/')) {
            fs::create_directories(prefix.file(p));
        } else {
            fs::create_directories(fs::path(prefix.file(p)).parent_path());
            std::ofstream(prefix.file(p)) << "<!DOCTYPE html>\n";
        }
    }
}

std::string canonicalFolder(const TempDir& prefix, const std::string& folder) {
    return fs::canonical(prefix.file(folder)).string() + "/";
}

TEST(AppDirectory, TheBuildTreeOrTheInstalledSharedData) {
    struct Case {
        const char* what;
        std::vector<std::string> paths;  // below the temporary prefix
        std::string program;             // the program's folder below the prefix
        std::string found;               // AppDirectory below the prefix
    };
    const Case cases[] = {
        {"build tree: skins beside the program",
         {"build/skins/", "share/vexmo/skins/"},
         "build/",
         "build/"},
        {"installed in bin/", {"bin/", "share/vexmo/skins/"}, "bin/", "share/vexmo/"},
        {"installed under /usr/local",
         {"local/bin/", "local/share/vexmo/skins/"},
         "local/bin/",
         "local/share/vexmo/"},
        {"a file named skins is no folder",
         {"bin/skins", "share/vexmo/skins/"},
         "bin/",
         "share/vexmo/"},
        {"no skins anywhere: the program's folder", {"bin/", "share/vexmo/guide/"}, "bin/", "bin/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir prefix;
        layOut(prefix, c.paths);
        const std::string program = canonicalFolder(prefix, c.program);
        EXPECT_EQ(ResourceDirectory(program), canonicalFolder(prefix, c.found));
    }
}

TEST(Documentation, TheGuideInTheChosenLanguageElseTheOther) {
    struct Case {
        const char* what;
        std::vector<std::string> files;  // below the temporary AppDirectory
        bool chinese;
        std::string found;  // below AppDirectory; empty for none
    };
    const Case cases[] = {
        {"English", {"guide/en.html", "guide/zh.html"}, false, "guide/en.html"},
        {"Chinese", {"guide/en.html", "guide/zh.html"}, true, "guide/zh.html"},
        {"Chinese missing: English", {"guide/en.html"}, true, "guide/en.html"},
        {"English missing: Chinese", {"guide/zh.html"}, false, "guide/zh.html"},
        {"a folder named like the page is no page", {"guide/en.html/"}, false, ""},
        {"none", {"skins/"}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir app;
        layOut(app, c.files);
        const std::string expected =
            c.found.empty() ? "" : fs::canonical(app.file(c.found)).string();
        EXPECT_EQ(FindUserGuide(app.dir(), c.chinese), expected);
    }
    EXPECT_EQ(FindUserGuide("", false), "");
    EXPECT_EQ(FileUrl("/usr/share/vexmo/guide/en.html"), "file:///usr/share/vexmo/guide/en.html");
    EXPECT_EQ(FileUrl("/opt/my docs/en.html"), "file:///opt/my%20docs/en.html");
}

}  // namespace
}  // namespace vexmo::test

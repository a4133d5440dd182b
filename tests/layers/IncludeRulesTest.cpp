#include <gtest/gtest.h>

#include <fstream>

#include "IncludeRules.h"

namespace vexmo::layers {
namespace {

namespace fs = std::filesystem;

std::string Describe(const std::vector<Violation>& violations) {
    std::string text;
    for (const Violation& v : violations)
        text += v.file + " includes \"" + v.include + "\": " + v.reason + "\n";
    return text;
}

TEST(IncludeRules, TheSourcesFollowTheLayers) {
    const std::vector<Violation> violations = CheckIncludes(fs::path(VEXMO_SOURCE_DIR) / "src");
    EXPECT_TRUE(violations.empty()) << Describe(violations);
}

// A small source tree: a model file and a window file of one subsystem, told apart by the build
// fragment that lists them, beside a toolkit, a platform and a program file.
class FixtureTree : public ::testing::Test {
protected:
    void SetUp() override {
        root_ =
            fs::temp_directory_path() /
            ("vexmo-layers-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        Write("base/Text.h", "");
        Write("settings/core.cmake",
              "target_sources(vexmo_core PRIVATE\n"
              "    ${CMAKE_CURRENT_LIST_DIR}/Model.cpp)\n");
        Write("settings/gui.cmake",
              "target_sources(vexmo_gui PRIVATE\n"
              "    ${CMAKE_CURRENT_LIST_DIR}/Page.cpp\n"
              "    ${CMAKE_CURRENT_LIST_DIR}/Link.h)\n");
        Write("settings/Model.h", "#include \"base/Text.h\"\n");
        Write("settings/Page.h", "#include \"settings/Model.h\"\n");
        Write("settings/Link.h", "");
        Write("device/Upload.h", "#include \"settings/Model.h\"\n");
        Write("platform/Window.h", "#include \"base/Text.h\"\n");
        Write("ui/Button.h", "#include \"platform/Window.h\"\n");
        Write("app/Main.h", "#include \"ui/Button.h\"\n#include \"settings/Page.h\"\n");
        Write("ctl/Commands.h", "#include \"settings/Model.h\"\n#include \"device/Upload.h\"\n");
    }
    void TearDown() override { fs::remove_all(root_); }

    void Write(const std::string& relative, const std::string& text) {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative) << text;
    }

    fs::path root_;
};

TEST_F(FixtureTree, AWellLayeredTreePasses) {
    const std::vector<Violation> violations = CheckIncludes(root_);
    EXPECT_TRUE(violations.empty()) << Describe(violations);
}

TEST_F(FixtureTree, APlantedWrongIncludeIsNamedWithItsFile) {
    struct Case {
        const char* file;
        const char* include;
        bool allowed;
    };
    const Case cases[] = {
        {"settings/Model.cpp", "ui/Button.h", false},      // the model knows no window
        {"settings/Model.cpp", "settings/Page.h", false},  // nor its own subsystem's windows
        {"settings/Model.cpp", "device/Upload.h", false},  // nor the device above it
        {"settings/Page.cpp", "ui/Button.h", true},        // a window uses the toolkit
        {"settings/Page.cpp", "device/Upload.h", true},    // and the device
        {"settings/Page.cpp", "app/Main.h", false},        // but never the program
        {"ui/Button.cpp", "settings/Model.h", false},      // the toolkit knows no subsystem
        {"ui/Button.cpp", "app/Main.h", false},            // and no program
        {"platform/Window.cpp", "ui/Button.h", false},     // the platform is below the toolkit
        {"base/Text.cpp", "settings/Model.h", false},      // the ground floor includes nothing
        {"device/Upload.cpp", "platform/Window.h", false},
        {"app/Main.cpp", "settings/Link.h", true},
        {"app/Main.cpp", "ctl/Commands.h", true},        // the window answers vexmoctl
        {"ctl/Commands.cpp", "app/Main.h", false},       // but vexmoctl never needs the window
        {"ctl/Commands.cpp", "settings/Page.h", false},  // nor any window file
        {"ctl/Commands.cpp", "ui/Button.h", false},
        {"ctl/Commands.cpp", "platform/Window.h", true},
        {"app/Main.cpp", "gen/Generated.h", false},  // a folder of no layer
        {"app/Main.cpp", "Local.h", false},          // not written from src/
    };
    for (const Case& c : cases) {
        Write(c.file, std::string("#include <vector>\n#include \"") + c.include + "\"\n");
        const std::vector<Violation> violations = CheckIncludes(root_);
        if (c.allowed) {
            EXPECT_TRUE(violations.empty()) << c.file << " " << c.include << "\n"
                                            << Describe(violations);
        } else {
            ASSERT_EQ(violations.size(), 1u) << c.file << " " << c.include << "\n"
                                             << Describe(violations);
            EXPECT_EQ(violations[0].file, c.file);
            EXPECT_EQ(violations[0].include, c.include);
            EXPECT_FALSE(violations[0].reason.empty());
        }
        fs::remove(root_ / c.file);
    }
}

TEST_F(FixtureTree, ASubsystemFileInNoFragmentHasNoLayer) {
    Write("settings/Stray.h", "#include \"base/Text.h\"\n");
    const std::vector<Violation> violations = CheckIncludes(root_);
    ASSERT_EQ(violations.size(), 1u) << Describe(violations);
    EXPECT_EQ(violations[0].file, "settings/Stray.h");
    EXPECT_NE(violations[0].reason.find("no build fragment"), std::string::npos);
}

}  // namespace
}  // namespace vexmo::layers

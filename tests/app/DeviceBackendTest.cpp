// The device side of the program tells the user on the terminal when a file it was given cannot
// be used, the moment it finds out.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/DeviceBackend.h"
#include "platform/QtTestApp.h"
#include "platform/Window.h"
#include "platform/test/TestServices.h"
#include "settings/TestFiles.h"

namespace vexmo::test {
namespace {

// Each case gives a control path, an optional trace path (empty for none) and the fragments of the
// warnings it must produce, in order. A case whose paths can all be used expects no warning.
TEST(DeviceBackend, TellsEveryUnusableDemoFileWhenItIsFound) {
    vexmo::testing::EnsureQtApp();
    platform::test::TestServices services;
    TempDir dir;
    std::ofstream(dir.file("plain")) << "x";
    // The FIFO is the one usable control path, and the plain file written just above is the "not a
    // FIFO" case. Creating the FIFO must succeed (mkfifo returns 0), or no later case means
    // anything.
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    struct Case {
        const char* what;
        std::string controlPath;
        std::string tracePath;
        std::vector<std::string> told;  // each must appear in one warning, in order
    };
    const Case cases[] = {
        {"control in a missing folder",
         dir.file("missing/fifo"),
         "",
         {dir.file("missing/fifo") + ": No such file or directory"}},
        {"control is a plain file", dir.file("plain"), "", {dir.file("plain") + ": not a FIFO"}},
        {"trace in a missing folder",
         dir.file("fifo"),
         dir.file("missing/trace"),
         {"cannot write the HID trace to " + dir.file("missing/trace")}},
        {"both usable", dir.file("fifo"), dir.file("trace"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> told;
        platform::Window window;
        ASSERT_TRUE(window.create(platform::WindowKind::Dialog, nullptr, QRect(0, 0, 10, 10)));
        {
            DeviceBackend devices(
                {true, c.tracePath, c.controlPath,
                 [&told](const std::string& problem) { told.push_back(problem); }});
            // The problems are checked right after StartNotices returns, with no posted work run,
            // so each must be told at once rather than later.
            devices.StartNotices(window);
            ASSERT_EQ(told.size(), c.told.size());
            for (size_t i = 0; i < told.size(); ++i)
                EXPECT_NE(told[i].find(c.told[i]), std::string::npos) << told[i];
            // warning() holds the last problem told, or an empty string when there was none.
            EXPECT_EQ(devices.warning(), told.empty() ? std::string() : told.back());
        }
        // The backend's scope closes first, so the backend is destroyed while the window it was
        // started on still exists.
        window.destroy();
    }
}

}  // namespace
}  // namespace vexmo::test

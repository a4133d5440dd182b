// Vexmo: configuration tool for the dual-mode gaming mouse.

#include <sys/stat.h>

#include <QApplication>
#include <QLocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/CVexmoApp.h"
#include "platform/qt/PlatformChoice.h"
#include "platform/qt/QtMessageFilter.h"
#include "platform/qt/QtServices.h"
#include "settings/AppPaths.h"
#include "ui/UiEnvironment.h"

namespace {

// The options, and the folders this program reads (where to look when skins or the guide are
// missing, and where the user's files are).
void usage(const std::string& appDirectory, const std::string& dataDirectory) {
    std::printf(
        "usage: vexmo [--demo] [--hidden] [--version]\n"
        "  --demo     run on the built-in simulated mouse instead of the real one\n"
        "  --hidden   start in the tray without showing the window (iconified where the\n"
        "             desktop has no tray); without a mouse, end quietly\n"
        "  --version  print the version and leave\n"
        "environment:\n"
        "  VEXMO_HID_TRACE=FILE     append every HID report exchanged to FILE\n"
        "  VEXMO_DEMO_CONTROL=FIFO  with --demo: commands for the simulated mouse, one a line\n"
        "                           (dpi-button LEVEL, polling-button CODE, unplug|plug "
        "5b2e|5b2f,\n"
        "                           battery PERCENT STATE, sensor CODE)\n"
        "files:\n"
        "  %sskins/  the window's pictures\n"
        "  %sguide/  the user guide\n"
        "  %sconfig/  settings, profiles, macros and language\n",
        appDirectory.c_str(), appDirectory.c_str(), dataDirectory.c_str());
}

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A compositor answers at WAYLAND_DISPLAY (a name in the runtime folder, or a path).
bool WaylandSocketExists() {
    const std::string name = env("WAYLAND_DISPLAY");
    if (name.empty()) return false;
    const std::string path = name.front() == '/' ? name : env("XDG_RUNTIME_DIR") + "/" + name;
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

}  // namespace

int main(int argc, char** argv) {
    vexmo::CVexmoApp::Options options;
    options.dataDirectory = vexmo::DefaultDataDirectory();
    // AppDirectory: the build tree the program runs in, or the shared data of an installed one.
    const std::string programDirectory = vexmo::ExecutableDirectory(argv[0]);
    const std::string appDirectory = vexmo::ResourceDirectory(programDirectory);
    // Installed, the resources lie apart from the program, which an autostart entry names.
    options.program = programDirectory + "vexmo";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--demo") == 0) {
            options.demo = true;
        } else if (std::strcmp(argv[i], "--hidden") == 0) {
            options.hidden = true;
        } else if (std::strcmp(argv[i], "--version") == 0) {
            std::puts("vexmo " VEXMO_VERSION);
            return 0;
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            usage(appDirectory, options.dataDirectory);
            return 0;
        } else if (argv[i][0] == '-' && argv[i][1] == '-') {
            std::fprintf(stderr, "vexmo: unknown option %s\n", argv[i]);
            usage(appDirectory, options.dataDirectory);
            return 2;
        }
    }
    // The layout scale is the program's own, so skins are drawn 1:1.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    const auto platform = vexmo::platform::qt::ChooseQtPlatform(
        {env("QT_QPA_PLATFORM"), !env("DISPLAY").empty(), WaylandSocketExists()});
    if (!platform) {
        std::fputs(
            "vexmo: no display to show the window on (DISPLAY is not set, and no Wayland "
            "compositor answers at WAYLAND_DISPLAY)\n",
            stderr);
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(*platform));
    vexmo::platform::qt::InstallQtMessageFilter();

    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationName("vexmo");
    QApplication::setDesktopFileName("vexmo");
    vexmo::platform::qt::QtServices services;

    vexmo::ui::UiEnvironment environment;
    environment.appDirectory = appDirectory;
    vexmo::ui::SetEnv(environment);

    options.locale = QLocale::system().name().toStdString();
    options.tracePath = env("VEXMO_HID_TRACE");
    if (options.demo) options.controlPath = env("VEXMO_DEMO_CONTROL");
    return vexmo::CVexmoApp(options).Run();
}

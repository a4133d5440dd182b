// vexmo-uhid-mouse: the mouse through the kernel's uhid driver, for running the unchanged vexmo
// and vexmoctl without the mouse at hand (modprobe uhid; write access to /dev/uhid).

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "base/Clock.h"
#include "device/hid/CommandLines.h"
#include "device/hid/ControlFifoReader.h"
#include "device/hid/UhidMouse.h"
#include "device/hid/VirtualMouseControl.h"

namespace {

using namespace vexmo;

// The help text goes to standard output with exit status 0 for --help or -h; any other unknown
// argument, or --trace or --control given as the last argument with no value, prints it to
// standard error and exits with 1.
constexpr const char* kUsage =
    "usage: vexmo-uhid-mouse [--separate-5b2e] [--other-maker] [--trace FILE] [--control FIFO]\n"
    "Creates the mouse (vendor 248a, products 5b2e and 5b2f, each with its HID nodes) through\n"
    "/dev/uhid and answers for it until the commands end.\n"
    "  --separate-5b2e  product 5b2e has its input and feature reports in two nodes\n"
    "  --other-maker    a keyboard of another maker (1234:5678) before the mouse\n"
    "  --trace FILE     append the trace lines there, not to standard output\n"
    "  --control FIFO   read the commands from FIFO (made when missing), not standard input\n"
    "commands, one a line: dpi-button LEVEL, polling-button CODE, plug 5b2e|5b2f [NODE],\n"
    "  unplug 5b2e|5b2f, battery PERCENT STATE, sensor CODE (codes in hex),\n"
    "  unplug-during COMMAND (both products go while that feature report waits), quit\n"
    "Nodes as they come and go, and every fault, are written to standard error.\n";

// "unplug-during 04": the extension of the demo control's commands this program adds.
std::string unplugDuring(const std::vector<std::string_view>& words, hid::UhidMouse& mouse) {
    // Exactly one argument is accepted, read as hex within 0 to 0xFF, with an optional "0x". For
    // example "unplug-during 0x04" and "unplug-during 4" both give 4, while "unplug-during" alone
    // or "unplug-during 100" give the usage text.
    const auto command = words.size() == 2 ? hid::number(words[1], 16, 0xFF) : std::nullopt;
    if (!command) return "usage: unplug-during COMMAND (hex byte)";
    mouse.unplugDuringCommand(static_cast<uint8_t>(*command));
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    hid::UhidMouse::Options options;
    bool otherMaker = false;
    std::string tracePath;
    std::string controlPath;
    // Arguments are read left to right, so a repeated --trace or --control keeps the last path
    // given.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--separate-5b2e") {
            options.layout = hid::VendorNodes::Separate;
        } else if (arg == "--other-maker") {
            otherMaker = true;
        } else if ((arg == "--trace" || arg == "--control") && i + 1 < argc) {
            (arg == "--trace" ? tracePath : controlPath) = argv[++i];
        } else {
            std::fputs(kUsage, arg == "--help" || arg == "-h" ? stdout : stderr);
            return arg == "--help" || arg == "-h" ? 0 : 1;
        }
    }

    // An empty path means standard output; otherwise the file is opened for appending, so earlier
    // runs' lines are kept.
    std::FILE* trace = tracePath.empty() ? stdout : std::fopen(tracePath.c_str(), "a");
    if (!trace) {
        std::fprintf(stderr, "vexmo-uhid-mouse: %s: %s\n", tracePath.c_str(), std::strerror(errno));
        return 1;
    }
    // Each trace line is flushed at once, so a program reading the file sees every report as soon
    // as it is written.
    options.trace = [trace](const std::string& line) {
        std::fprintf(trace, "%s\n", line.c_str());
        std::fflush(trace);
    };
    options.notice = [](const std::string& text) {
        std::fprintf(stderr, "%s\n", text.c_str());
        std::fflush(stderr);
    };
    std::string controlError;
    // STDIN_FILENO is used unless --control was given. A negative descriptor from OpenControlFifo
    // is the failure case, and its reason comes back in controlError.
    const int control =
        controlPath.empty() ? STDIN_FILENO : hid::OpenControlFifo(controlPath, controlError);
    if (control < 0) {
        std::fprintf(stderr, "vexmo-uhid-mouse: %s\n", controlError.c_str());
        return 1;
    }

    SteadyClock clock;
    hid::UhidMouse mouse(options, clock);
    // The other maker's keyboard, when asked for, is plugged first so that it comes before the
    // mouse. The short-circuit stops at the first plug that fails, and the program then exits with
    // 1 without writing anything here.
    if ((otherMaker && !mouse.plugOtherMaker()) || !mouse.plug(0x5B2E, {}) ||
        !mouse.plug(0x5B2F, {})) {
        return 1;
    }
    // "ready" is written only after both products are plugged, and it is flushed so that a waiting
    // caller sees it at once.
    std::fputs("ready\n", stderr);
    std::fflush(stderr);

    hid::VirtualMouseControl commands(mouse);
    hid::CommandLines lines;
    bool quit = false;
    while (!quit) {
        // processEvents is given the control descriptor as well, and only when it returns true
        // does the loop go on to read commands; a false result just waits again.
        if (!mouse.processEvents(-1, control)) continue;
        char buffer[512];
        const ssize_t n = ::read(control, buffer, sizeof buffer);
        // Interrupted or non-blocking reads with nothing to read are retried. End of input, or any
        // other read error, ends the loop normally.
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) break;  // the commands ended
        // The quit flag is checked only by the while condition, so it takes effect after this
        // whole chunk has been fed and handled.
        lines.feed({buffer, static_cast<size_t>(n)}, [&](const std::string& line) {
            const std::vector<std::string_view> w = hid::words(line);
            // A blank line yields an empty first word and is passed to apply, which ignores it.
            const std::string_view word = w.empty() ? std::string_view() : w[0];
            std::string error;
            // quit and unplug-during are handled here, before apply, because apply would report
            // both as unknown commands.
            if (word == "quit") {
                quit = true;
            } else if (word == "unplug-during") {
                error = unplugDuring(w, mouse);
            } else {
                error = commands.apply(line);
            }
            if (!error.empty()) std::fprintf(stderr, "error: %s\n", error.c_str());
            std::fflush(stderr);
        });
    }
    // The exit status is 0 whether the loop ended by quit or by the end of the commands.
    return 0;
}

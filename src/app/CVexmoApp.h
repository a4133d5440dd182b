// The program: one instance per data folder (a second start brings the running window to the
// front and exits; one started hidden leaves it as it is), the HID access, the main window run to
// its end, and SIGTERM and SIGINT ending it the way the tray's exit does (a second one ends it at
// once).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/Services.h"

namespace vexmo {

class CVexmoApp {
public:
    struct Options {
        bool demo = false;
        bool hidden = false;  // started by itself: in the tray, see AppOptions::hidden
        std::string dataDirectory;
        std::string locale;
        std::string tracePath;
        std::string controlPath;
        std::string program;  // see AppOptions::program
    };

    explicit CVexmoApp(Options options) : options_(std::move(options)) {}
    // Returns the process's exit status.
    int Run();

    // How long a later start waits: for the running window's answer, and for a vexmoctl that
    // holds the lock while it applies a command (the user is told after kToldAfterMs).
    static constexpr int kActivationWaitMs = 3000;
    static constexpr int kToolWaitMs = 60000;
    static constexpr int kToldAfterMs = 3000;
    // The instance lock of the data folder, for the window. When another program holds it, a
    // running window is asked to show itself, a vexmoctl is waited for, and a holder that does
    // not answer is named; then nothing is returned and *status is the exit status. What the
    // user must hear goes to tell, one line each. hidden: a running window is only asked whether
    // it answers, and is left as it is.
    static std::unique_ptr<platform::InstanceLock> ClaimInstance(
        const std::string& dataDirectory, int* status,
        const std::function<void(const std::string&)>& tell, bool hidden = false);

private:
    Options options_;
};

}  // namespace vexmo

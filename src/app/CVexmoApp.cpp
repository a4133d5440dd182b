#include "app/CVexmoApp.h"

#include <sys/socket.h>
#include <unistd.h>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>

#include "app/CVexmoDlg.h"
#include "app/CtlWindowTarget.h"
#include "app/DeviceBackend.h"
#include "base/UserText.h"
#include "platform/InstancePaths.h"
#include "platform/Services.h"
#include "settings/AppPaths.h"

namespace vexmo {

namespace {

constexpr int kLockRetryMs = 100;

// SIGTERM and SIGINT write a byte to a socket pair; the window thread reads it and asks the main
// window to end the program, so pending files are written as on the tray's exit. A second one
// ends the process at once, whatever the window is doing.
int signalFds[2] = {-1, -1};
volatile std::sig_atomic_t signalled = 0;

void onSignal(int number) {
    if (signalled) {
        std::signal(number, SIG_DFL);
        std::raise(number);
        return;
    }
    signalled = 1;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalFds[0], &byte, 1);
}

std::string process(long pid) {
    return "process " + std::to_string(pid);
}

}  // namespace

std::unique_ptr<platform::InstanceLock> CVexmoApp::ClaimInstance(
    const std::string& dataDirectory, int* status,
    const std::function<void(const std::string&)>& tell, bool hidden) {
    platform::Services& services = platform::services();
    // The lock lies beside the data it guards, so every program on this data folder sees it.
    const std::string lockFolder = dataDirectory + "config";
    const int64_t start = services.nowMs();
    bool told = false;
    for (;;) {
        auto instance = services.claimInstance(platform::kInstanceLockName, lockFolder);
        if (instance->isFirst()) {
            if (!instance->problem().empty()) tell(instance->problem());
            return instance;
        }
        const auto holder = instance->holder();
        if (!holder && !instance->problem().empty()) {
            tell(instance->problem() + "; Vexmo does not start");
            *status = 1;
            return nullptr;
        }
        const int64_t waited = services.nowMs() - start;
        if (holder && holder->program == "vexmoctl") {
            // vexmoctl working without the window holds the lock while it applies a command.
            if (waited >= kToolWaitMs) {
                tell("vexmoctl (" + process(holder->pid) +
                     ") still holds the lock of this data folder; Vexmo does not start");
                *status = 1;
                return nullptr;
            }
            if (!told && waited >= kToldAfterMs) {
                tell("waiting for vexmoctl (" + process(holder->pid) + ") to finish");
                told = true;
            }
        } else {
            // Started hidden (the mouse came), a running window is left as it is: any answer to
            // an empty request line tells that one runs.
            const bool answered =
                hidden ? instance->request("\n").has_value() : instance->requestActivation();
            if (answered) {
                *status = 0;
                return nullptr;
            }
            if (waited >= kActivationWaitMs) {
                tell(holder ? "Vexmo already runs (" + process(holder->pid) +
                                  ") but does not answer; if it hangs, end it with: kill " +
                                  std::to_string(holder->pid)
                            : "another program holds the lock of this data folder and does "
                              "not answer; Vexmo does not start");
                *status = 1;
                return nullptr;
            }
        }
        services.sleep(kLockRetryMs);
    }
}

int CVexmoApp::Run() {
    EnsureDataDirectory(options_.dataDirectory);
    int status = 0;
    auto instance = ClaimInstance(
        options_.dataDirectory, &status,
        [](const std::string& line) {
            std::fprintf(stderr, "vexmo: %s\n", TerminalSafe(line).c_str());
        },
        options_.hidden);
    if (!instance) return status;

    DeviceBackend devices({options_.demo, options_.tracePath, options_.controlPath, {}});
    CVexmoDlg window({options_.dataDirectory, options_.locale, options_.hidden, options_.program},
                     devices.backend());
    instance->onActivationRequest([&window] { window.post(msg::kActivateInstance, 0, 0); });
    // vexmoctl's commands, applied through the window's own handlers.
    CtlWindowTarget ctl(window);
    instance->onRequest([&ctl](const std::string& line, platform::InstanceLock::Reply reply) {
        ctl.Take(line, std::move(reply));
    });
    devices.StartNotices(window);

    std::unique_ptr<QSocketNotifier> signalNotifier;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalFds) == 0) {
        signalNotifier = std::make_unique<QSocketNotifier>(signalFds[1], QSocketNotifier::Read);
        QObject::connect(signalNotifier.get(), &QSocketNotifier::activated, [&window] {
            char byte;
            [[maybe_unused]] const ssize_t n = ::read(signalFds[1], &byte, 1);
            window.post(msg::kCommand, msg::kExit, 0);
        });
        std::signal(SIGTERM, onSignal);
        std::signal(SIGINT, onSignal);
    }
    status = window.Run();
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    return status;
}

}  // namespace vexmo

#include "app/CVexmoApp.h"

#include <sys/socket.h>
#include <unistd.h>
#include <QSocketNotifier>
#include <csignal>

#include "app/CVexmoDlg.h"
#include "app/CtlWindowTarget.h"
#include "app/DeviceBackend.h"
#include "platform/InstancePaths.h"
#include "platform/Services.h"

namespace vexmo {

namespace {

constexpr int kLockRetryMs = 100;
constexpr int kLockWaitMs = 3000;

// SIGTERM and SIGINT write a byte to a socket pair; the window thread reads it and asks the main
// window to end the program, so pending files are written as on the tray's exit.
int signalFds[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalFds[0], &byte, 1);
}

}  // namespace

int CVexmoApp::Run() {
    platform::Services& services = platform::services();
    auto instance = services.claimInstance(platform::kInstanceLockName);
    // vexmoctl working without the window holds the lock for a moment and answers no activation
    // request: wait for the lock then, rather than leave without a window.
    for (int waited = 0; !instance->isFirst(); waited += kLockRetryMs) {
        // Started hidden (the mouse came), a running window is left as it is: any answer to an
        // empty request line tells that one runs.
        const bool answered =
            options_.hidden ? instance->request("\n").has_value() : instance->requestActivation();
        if (answered || waited >= kLockWaitMs) return 0;
        services.sleep(kLockRetryMs);
        instance = services.claimInstance(platform::kInstanceLockName);
    }

    DeviceBackend devices({options_.demo, options_.tracePath, options_.controlPath, {}});
    CVexmoDlg window({options_.dataDirectory, options_.locale, options_.hidden}, devices.backend());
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
    const int status = window.Run();
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    return status;
}

}  // namespace vexmo

// vexmoctl: the mouse from the command line. With the window running the command goes to the
// window; otherwise the tool applies it itself under the window's instance lock.

#include <QLockFile>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "ctl/CtlClient.h"
#include "ctl/CtlCommands.h"
#include "ctl/CtlStandalone.h"
#include "device/hid/HidrawBackend.h"
#include "device/hid/TracingBackend.h"
#include "device/hid/VirtualMouse.h"
#include "platform/InstancePaths.h"
#include "settings/AppPaths.h"

namespace {

using namespace vexmo;

constexpr int kAnswerTimeoutMs = 5000;
constexpr int kRetryMs = 25;

int print(const CtlResult& result) {
    if (!result.out.empty()) std::fputs(result.out.c_str(), stdout);
    if (!result.err.empty()) std::fputs(result.err.c_str(), stderr);
    return result.code;
}

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// verbose: every report also goes to stderr, in the trace's lines.
int runStandalone(const CtlRequest& request, bool demo, bool verbose) {
    SteadyClock clock;
    std::unique_ptr<hid::HidBackend> inner;
    if (demo) {
        inner = std::make_unique<hid::VirtualMouse>(clock);
    } else {
        inner = std::make_unique<hid::HidrawBackend>();
    }
    hid::HidBackend* backend = inner.get();
    std::unique_ptr<hid::TracingBackend> traced;
    if (const std::string trace = env("VEXMO_HID_TRACE"); !trace.empty()) {
        traced = std::make_unique<hid::TracingBackend>(*inner, trace, clock);
        if (traced->tracing()) {
            backend = traced.get();
        } else {
            std::fprintf(stderr, "vexmoctl: cannot write the HID trace to %s\n", trace.c_str());
        }
    }
    std::unique_ptr<hid::TracingBackend> shown;
    if (verbose) {
        shown = std::make_unique<hid::TracingBackend>(*backend, stderr, clock);
        backend = shown.get();
    }
    const char* lang = std::getenv("LANG");
    CtlStandalone tool({DefaultDataDirectory(), lang ? lang : ""}, *backend, clock);
    return print(tool.Run(request));
}

}  // namespace

int main(int argc, char** argv) {
    const CtlCommandLine line = ReadCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (line.help) {
        std::fputs(CtlUsage().c_str(), stdout);
        return kCtlDone;
    }
    if (line.version) {
        std::puts("vexmoctl " VEXMO_VERSION);
        return kCtlDone;
    }
    CtlRequest request = line.request;
    const bool demo = line.demo;
    const bool verbose = line.verbose;
    if (CtlResult usage = CheckUsage(request); usage.code != kCtlDone) return print(usage);
    // Files are named relative to where the tool runs, not to where the window runs; their bytes
    // are kept as given.
    std::error_code ec;
    MakeFileOperandsAbsolute(request, std::filesystem::current_path(ec).string());

    const QString lockPath = platform::InstanceLockPath(platform::kInstanceLockName);
    const std::string serverPath =
        platform::InstanceServerPath(platform::kInstanceLockName).toStdString();
    const auto start = std::chrono::steady_clock::now();
    const auto elapsedMs = [&] {
        return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now() - start)
                                    .count());
    };
    // One writer at a time: the window (or another vexmoctl) holds the lock while it runs.
    for (;;) {
        QLockFile lock(lockPath);
        lock.setStaleLockTime(0);  // a lock left by a dead process is taken over
        if (lock.tryLock(0)) return runStandalone(request, demo, verbose);
        const int left = kAnswerTimeoutMs - elapsedMs();
        if (left <= 0) break;
        const CtlSendResult sent = SendToWindow(serverPath, request, left);
        if (sent.outcome == CtlSendOutcome::Answered) {
            // The window talks to the mouse itself; its reports never pass through here.
            if (verbose)
                std::fputs(
                    "vexmoctl: the running Vexmo window applied the command; the reports it sent "
                    "are in its own trace (VEXMO_HID_TRACE=FILE when it starts)\n",
                    stderr);
            return print(sent.result);
        }
        if (sent.outcome == CtlSendOutcome::NoAnswer) break;
        // The holder is starting up or is another vexmoctl: try again shortly.
        QThread::msleep(kRetryMs);
    }
    return print({kCtlNoAnswer, {}, "vexmoctl: the Vexmo window did not answer in time\n"});
}

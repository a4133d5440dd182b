// vexmoctl: the mouse from the command line. With the window running the command goes to the
// window; otherwise the tool applies it itself under the window's instance lock, which lies
// beside the data (so it is seen whatever the environment, from cron, su or ssh too).

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "base/UserText.h"
#include "ctl/CtlClient.h"
#include "ctl/CtlCommands.h"
#include "ctl/CtlProtocol.h"
#include "ctl/CtlStandalone.h"
#include "device/hid/HidrawBackend.h"
#include "device/hid/TracingBackend.h"
#include "device/hid/VirtualMouse.h"
#include "platform/InstanceLockFile.h"
#include "platform/InstancePaths.h"
#include "platform/LocalSocket.h"
#include "settings/AppPaths.h"

namespace {

using namespace vexmo;

constexpr int kTakeTimeoutMs = 5000;  // the window must take the command within this
constexpr int kAnswerWaitMs = 30000;  // and, once it has, answer within this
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
int runStandalone(const CtlRequest& request, bool demo, bool verbose,
                  const std::string& dataDirectory) {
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
    CtlStandalone tool({dataDirectory, lang ? lang : ""}, *backend, clock);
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

    using platform::MonotonicMs;
    const int64_t deadline = MonotonicMs() + kTakeTimeoutMs;
    // The window reads no longer request: refused here, plainly, with or without a window.
    if (const size_t size = EncodeRequest(request, deadline).size(); size > kCtlMaxRequestBytes) {
        return print({kCtlRefused,
                      {},
                      "vexmoctl: the command is too long (" + std::to_string(size) +
                          " bytes; at most " + std::to_string(kCtlMaxRequestBytes / 1024) +
                          " KB)\n"});
    }

    const std::string dataDirectory = DefaultDataDirectory();
    EnsureDataDirectory(dataDirectory);
    const std::string lockFolder = dataDirectory + "config";
    platform::InstanceLockFile lock(
        platform::InstanceLockPath(lockFolder, platform::kInstanceLockName));
    const std::string socketName =
        platform::InstanceSocketName(lockFolder, platform::kInstanceLockName);
    const CtlResult notTaken{
        kCtlNoAnswer,
        {},
        "vexmoctl: the Vexmo window did not take the command in time; nothing was done\n"};
    // One writer at a time: the window (or another vexmoctl) holds the lock while it runs.
    for (;;) {
        switch (lock.claim()) {
            case platform::InstanceLockFile::Claim::Taken:
                lock.record({static_cast<long>(::getpid()), "vexmoctl", {}});
                [[fallthrough]];
            case platform::InstanceLockFile::Claim::Unavailable:
                // Without a lock file (a folder nobody can write) there is nothing to guard.
                return runStandalone(request, demo, verbose, dataDirectory);
            case platform::InstanceLockFile::Claim::Refused:
                return print(
                    {kCtlRefused, {}, "vexmoctl: " + lock.problem() + "; nothing was done\n"});
            case platform::InstanceLockFile::Claim::Held:
                break;
        }
        // The window's socket, as its record names it; a window that could not write its record
        // listens where this tool would look.
        // Another vexmoctl takes no requests.
        const auto holder = lock.holder();
        const bool listens =
            !holder || holder->program != "vexmoctl" || !holder->socketPath.empty();
        const std::string socketPath =
            listens ? platform::HolderSocketPath(holder, socketName) : std::string();
        if (!socketPath.empty()) {
            const CtlSendResult sent = SendToWindow(socketPath, request, deadline, kAnswerWaitMs);
            switch (sent.outcome) {
                case CtlSendOutcome::Answered:
                    // The window talks to the mouse itself; its reports never pass through here.
                    if (verbose)
                        std::fputs(
                            "vexmoctl: the running Vexmo window applied the command; the reports "
                            "it sent are in its own trace (VEXMO_HID_TRACE=FILE when it starts)\n",
                            stderr);
                    return print(sent.result);
                case CtlSendOutcome::Unsafe:
                    return print({kCtlNoAnswer,
                                  {},
                                  "vexmoctl: cannot reach the Vexmo window safely: " +
                                      TerminalSafe(sent.problem) + "; nothing was done\n"});
                case CtlSendOutcome::NotTaken:
                    return print(notTaken);
                case CtlSendOutcome::TakenNoAnswer:
                    return print({kCtlTakenNoAnswer,
                                  {},
                                  "vexmoctl: the Vexmo window took the command but gave no "
                                  "result in time; it is being carried out\n"});
                case CtlSendOutcome::NoServer:
                    break;
            }
        }
        // The holder is starting up or is another vexmoctl: try again shortly.
        if (MonotonicMs() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(kRetryMs));
    }
    return print(notTaken);
}

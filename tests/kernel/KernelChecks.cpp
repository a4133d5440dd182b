// vexmo-kernel-checks: the kernel test's checks that need a link to the mouse that lives on,
// run inside the guest against vexmo-uhid-mouse. The link runs on the hidraw backend and takes
// udev's notices as the window does (DeviceSession, UdevMonitor, the one-second device tick).
// Each check prints "ok: …" or "FAIL: …"; the exit status is the number of failures.
//
//   vexmo-kernel-checks events CONTROL NODES [--separate-5b2e]
//   vexmo-kernel-checks unplug-during-upload CONTROL NODES TRACE -- COMMAND… -- COMMAND…
//
// CONTROL is the uhid mouse's command FIFO, NODES the file its standard error goes to, TRACE its
// trace. The two commands make the same change (a button) on fresh data folders: the first with
// the mouse staying, the second with the mouse pulled out during its button report.

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/Clock.h"
#include "device/DeviceSession.h"
#include "device/hid/HidrawBackend.h"
#include "device/hid/MouseInterfaces.h"
#include "device/hid/UdevMonitor.h"
#include "macros/MacroLibrary.h"
#include "settings/ConfigModel.h"

extern char** environ;

namespace {

using namespace vexmo;
using Clock = std::chrono::steady_clock;

int failures = 0;

void check(bool ok, const std::string& what, const std::string& detail = {}) {
    std::printf("%s: %s%s%s\n", ok ? "ok" : "FAIL", what.c_str(), detail.empty() ? "" : ": ",
                detail.c_str());
    std::fflush(stdout);
    if (!ok) ++failures;
}

int64_t msSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// A file the uhid mouse writes: its standard error (its nodes as they come, its faults), or its
// trace.
class NodeLog {
public:
    explicit NodeLog(std::string path) : path_(std::move(path)) {}

    std::vector<std::string> lines() const {
        std::vector<std::string> all;
        std::ifstream in(path_);
        for (std::string line; std::getline(in, line);)
            all.push_back(line);
        return all;
    }
    // Marks the present end: later waits look only at lines written after it.
    void mark() { from_ = lines().size(); }
    // The rest of the first line after the mark that starts with prefix.
    std::optional<std::string> find(const std::string& prefix) const {
        const auto all = lines();
        for (size_t i = from_; i < all.size(); ++i) {
            if (all[i].starts_with(prefix)) return all[i].substr(prefix.size());
        }
        return std::nullopt;
    }
    // Whether a line after the mark holds text.
    bool holds(const std::string& text) const {
        const auto all = lines();
        return std::any_of(all.begin() + static_cast<std::ptrdiff_t>(std::min(from_, all.size())),
                           all.end(),
                           [&](const std::string& line) { return line.find(text) != line.npos; });
    }
    // The same, waiting up to 5 s for the line.
    std::optional<std::string> waitFor(const std::string& prefix) const {
        const auto start = Clock::now();
        auto found = find(prefix);
        while (!found && msSince(start) < 5000) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            found = find(prefix);
        }
        return found;
    }
    // Faults the uhid mouse saw since the start.
    std::vector<std::string> faults() const {
        std::vector<std::string> found;
        for (const std::string& line : lines()) {
            if (line.starts_with("violation:") || line.starts_with("error:")) found.push_back(line);
        }
        return found;
    }

private:
    std::string path_;
    size_t from_ = 0;
};

void command(const std::string& fifo, const std::string& line) {
    std::ofstream out(fifo);
    out << line << '\n';
}

// What the window would show: the change reports the readers hand over, and the timers.
class RecordingHost final : public QuietDeviceHost {
public:
    void postDeviceChange(uint8_t, uint8_t levelByte) override {
        std::lock_guard lock(mutex_);
        levels_.push_back(levelByte);
    }
    void startTimer(int id, int) override { timers_.push_back(id); }

    bool takeTimer(int id) { return std::erase(timers_, id) > 0; }
    bool hasLevel(uint8_t level) {
        std::lock_guard lock(mutex_);
        return std::find(levels_.begin(), levels_.end(), level) != levels_.end();
    }

private:
    std::mutex mutex_;
    std::vector<uint8_t> levels_;
    std::vector<int> timers_;
};

// The device side of the window on the real kernel: udev's notices, the device tick and the
// upload timer, all on this thread.
class Window {
public:
    explicit Window(const std::string& dataDirectory) {
        model_.dataDirectory = dataDirectory;
        std::filesystem::create_directories(model_.configFolder());
        model_.LoadSettings();
        model_.BuildDpiSteps();
        session_ = std::make_unique<DeviceSession>(model_, library_, backend_, clock_, host_);
    }
    ~Window() { session_->CloseHandles(); }

    bool udevReachable() const { return udev_.valid(); }
    void start() {
        session_->Start();
        runTimers();
    }
    // Handles notices and timers for ms milliseconds, or until `enough` notices of the change
    // arrived (then 150 ms more for any that follow). Returns the notices of that change.
    int pump(int ms, std::optional<hid::UdevMonitor::Change> change = {}, int enough = 0) {
        const auto start = Clock::now();
        int seen = 0;
        int limit = ms;
        while (msSince(start) < limit) {
            pollfd fd{udev_.fd(), POLLIN, 0};
            ::poll(&fd, 1, 10);
            while (auto notice = udev_.receive()) {
                const bool arrival = notice->change == hid::UdevMonitor::Change::Arrival;
                if (change && notice->change == *change && ++seen == enough)
                    limit = static_cast<int>(msSince(start)) + 150;
                const auto result = session_->OnDeviceChange(
                    arrival ? DeviceSession::Notice::Arrival : DeviceSession::Notice::Removal);
                if (result == DeviceSession::NoticeResult::LastRemoved) lastRemoved_ = true;
            }
            runTimers();
            if (Clock::now() - lastTick_ > std::chrono::seconds(1)) {
                lastTick_ = Clock::now();
                session_->OnHealthTick();
            }
        }
        return seen;
    }
    // Presses the mouse's DPI button until the level reaches a reader (a reader that has just
    // started may not have its node open yet); false when none does within five seconds.
    bool pressUntilSeen(const std::string& fifo, int level) {
        const auto start = Clock::now();
        while (msSince(start) < 5000) {
            command(fifo, "dpi-button " + std::to_string(level));
            pump(250);
            if (host_.hasLevel(static_cast<uint8_t>(level))) return true;
        }
        return false;
    }
    bool waitReader(int product, bool running) {
        const auto start = Clock::now();
        while (link().readerRunning(product) != running && msSince(start) < 5000)
            pump(20);
        return link().readerRunning(product) == running;
    }

    DeviceLink& link() { return session_->link(); }
    RecordingHost& host() { return host_; }
    bool lastRemoved() const { return lastRemoved_; }

private:
    void runTimers() {
        if (host_.takeTimer(timer::kUpload)) session_->UploadPending();
    }

    SteadyClock clock_;
    ConfigModel model_;
    MacroLibrary library_;
    hid::HidrawBackend backend_;
    RecordingHost host_;
    hid::UdevMonitor udev_;
    std::unique_ptr<DeviceSession> session_;
    Clock::time_point lastTick_ = Clock::now();
    bool lastRemoved_ = false;
};

std::string productName(int product) {
    return product == 0 ? "5b2e" : "5b2f";
}

// The node paths the uhid mouse named last for a product.
std::string lastNamed(const NodeLog& log, const std::string& kind, int product) {
    std::string path;
    const std::string prefix = kind + " " + productName(product) + " ";
    for (const std::string& line : log.lines()) {
        if (line.starts_with(prefix)) path = line.substr(prefix.size());
    }
    return path;
}

void checkPaths(Window& window, const NodeLog& log, int product, const std::string& when) {
    const std::string feature = lastNamed(log, "feature", product);
    const std::string input = lastNamed(log, "input", product);
    const std::string name = productName(product);
    check(window.link().featurePath(product) == feature,
          when + ": " + name + " sends through its feature interface",
          window.link().featurePath(product) + " (the mouse's is " + feature + ")");
    check(window.link().inputPath(product) == input,
          when + ": " + name + " reads its input interface",
          window.link().inputPath(product) + " (the mouse's is " + input + ")");
}

// A handle opened through the feature collection of 5b2f's shared vendor node gets the node's
// input reports too: the kernel hands them to every handle of the node, whichever collection it
// was opened as. Product 5b2e is out, so the change goes out on 5b2f.
void checkEveryHandleReads(const std::string& fifo, const std::string& featurePath) {
    hid::HidrawBackend backend;
    const auto device = backend.open(featurePath);
    if (!device) {
        check(false, "5b2f's feature interface opens", featurePath);
        return;
    }
    std::atomic<int> length = -1;
    std::vector<uint8_t> buffer(33, 0);
    std::thread reader([&] { length = device->readInput(buffer); });
    command(fifo, "dpi-button 5");
    const auto start = Clock::now();
    while (msSince(start) < 3000 && length < 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    device->interrupt();
    reader.join();
    check(length == 33 && buffer[0] == 0x05 && buffer[4] == 5,
          "a handle of the node's feature collection reads its input reports too",
          "read " + std::to_string(length) + " bytes");
}

int events(const std::string& fifo, const std::string& nodesPath, hid::VendorNodes layout) {
    NodeLog log(nodesPath);
    Window window("/tmp/kernel-checks/");
    check(window.udevReachable(), "udev's monitor is reachable");

    // Discovery: both products, the right node of the right interface for each.
    window.start();
    check(window.link().present(0) && window.link().present(1), "both products are found");
    for (int product = 0; product < 2; ++product)
        checkPaths(window, log, product, "at start");
    check(window.waitReader(0, true) && window.waitReader(1, true), "both readers run");

    // The mouse's own change reaches the reader through read() on the input node.
    check(window.pressUntilSeen(fifo, 3), "a DPI button press on the mouse reaches the reader");

    // Hot-plug of product 0x5B2F through udev's notices.
    using Change = hid::UdevMonitor::Change;
    const int secondNodes = static_cast<int>(hid::mouseNodes(0x5B2F).size());
    command(fifo, "unplug 5b2f");
    const int removals = window.pump(5000, Change::Removal, secondNodes);
    check(removals == secondNodes, "udev tells the removal of each node of 5b2f",
          std::to_string(removals) + " of " + std::to_string(secondNodes));
    check(!window.link().present(1) && window.link().present(0) && !window.lastRemoved(),
          "5b2f is gone, 5b2e stays");
    check(window.waitReader(1, false), "the reader of 5b2f ends");
    log.mark();
    command(fifo, "plug 5b2f");
    const int arrivals = window.pump(5000, Change::Arrival, secondNodes);
    check(arrivals == secondNodes, "udev tells the arrival of each node of 5b2f",
          std::to_string(arrivals) + " of " + std::to_string(secondNodes));
    log.waitFor("feature 5b2f ");
    check(window.link().present(1) && window.waitReader(1, true), "5b2f is back with its reader");
    checkPaths(window, log, 1, "after plugging 5b2f in again");

    // Product 0x5B2E back with its feature node well before its input node: the feature node
    // then takes the place the input node had.
    const auto firstNodes = hid::mouseNodes(0x5B2E, layout);
    command(fifo, "unplug 5b2e");
    window.pump(5000, Change::Removal, static_cast<int>(firstNodes.size()));
    window.waitReader(0, false);
    checkEveryHandleReads(fifo, lastNamed(log, "feature", 1));
    std::vector<std::string> order;
    for (const hid::MouseNode& node : firstNodes) {
        if (node.name != "input") order.emplace_back(node.name);
    }
    if (layout == hid::VendorNodes::Separate) order.emplace_back("input");
    for (const std::string& node : order) {
        if (node == "input") window.pump(300);
        log.mark();
        command(fifo, "plug 5b2e " + node);
        window.pump(5000, Change::Arrival, 1);
        log.waitFor("node 5b2e " + node + " ");
    }
    window.pump(300);
    checkPaths(window, log, 0, "after plugging 5b2e in again node by node");
    check(window.waitReader(0, true), "the reader of 5b2e runs");
    check(window.pressUntilSeen(fifo, 2),
          "a DPI button press reaches the reader after the nodes came in that order");

    const auto faults = log.faults();
    check(faults.empty(), "the uhid mouse saw no fault", faults.empty() ? "" : faults.front());
    return failures;
}

// A run of a program: its exit status (128 + signal when killed) and how long it took; one
// that has not ended after a minute hangs and is killed, after its threads' waits are shown.
// While it runs, watch() is called every 5 ms.
struct Run {
    int status = -1;
    int64_t ms = 0;
    bool hung = false;
    Clock::time_point end;
};

Run runProgram(std::vector<char*> argv, const std::function<void()>& watch = {}) {
    argv.push_back(nullptr);
    Run run;
    pid_t pid = 0;
    const auto start = Clock::now();
    if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return run;
    int status = 0;
    bool ended = false;
    while (!ended && msSince(start) < 60000) {
        ended = ::waitpid(pid, &status, WNOHANG) == pid;
        if (watch) watch();
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!ended) {
        // Where each of its threads waits, for the log.
        std::error_code ec;
        const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
        for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
            std::ifstream comm(task.path() / "comm"), wchan(task.path() / "wchan");
            std::string name, waits;
            std::getline(comm, name);
            std::getline(wchan, waits);
            std::printf("hung thread %s (%s) waits in %s\n", task.path().filename().c_str(),
                        name.c_str(), waits.c_str());
            std::ifstream stack(task.path() / "stack");
            for (std::string line; std::getline(stack, line);)
                std::printf("    %s\n", line.c_str());
        }
        std::fflush(stdout);
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    run.end = Clock::now();
    run.ms = msSince(start);
    run.hung = !ended;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

// The same change twice on fresh data folders: once with the mouse staying, once with both
// products pulled out while its button report waits in the kernel. From the report to its end,
// the second run may take a second longer than the first, for the failed report, the rescans and
// the second try; under plain emulation, where that part takes seconds and the kernel's work for
// the removal competes for the same processors, as long again as the first run's.
int unplugDuringUpload(const std::string& fifo, const std::string& nodesPath,
                       const std::string& tracePath, std::vector<char*> baseline,
                       std::vector<char*> pulled) {
    const auto between = [](Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
    };
    NodeLog log(nodesPath);
    NodeLog trace(tracePath);
    trace.mark();
    std::optional<Clock::time_point> reported;
    const Run normal = runProgram(baseline, [&] {
        if (!reported && trace.holds(" set 5b2e 0c 01 04 ")) reported = Clock::now();
    });
    check(normal.status == 0 && reported.has_value(),
          "the change goes through while the mouse stays",
          "status " + std::to_string(normal.status) + ", " + std::to_string(normal.ms) + " ms");
    if (!reported) return failures;
    const int64_t normalAfter = between(*reported, normal.end);

    log.mark();
    command(fifo, "unplug-during 04");
    if (!log.waitFor("armed: unplug during command 0x04")) {
        check(false, "the uhid mouse took the command");
        return failures;
    }
    std::optional<Clock::time_point> unplugged;
    const Run run = runProgram(pulled, [&] {
        if (!unplugged && log.find("unplugging both products")) unplugged = Clock::now();
    });
    check(unplugged.has_value(), "the mouse went away while the button report waited");
    check(!run.hung, "vexmoctl ends after the mouse went away", run.hung ? "it hangs" : "");
    if (unplugged && !run.hung) {
        const int64_t after = between(*unplugged, run.end);
        const int64_t allowed = std::max<int64_t>(1000, normalAfter);
        check(after <= normalAfter + allowed,
              "vexmoctl ends at most " + std::to_string(allowed) +
                  " ms later after the unplug than after the report when the mouse stays",
              std::to_string(after) + " ms against " + std::to_string(normalAfter) + " ms");
    }
    check(run.status == 2, "vexmoctl ends with the no-mouse status 2",
          "status " + std::to_string(run.status));
    return failures;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 3 && args[0] == "events") {
        const bool separate = args.size() == 4 && args[3] == "--separate-5b2e";
        return events(args[1], args[2],
                      separate ? hid::VendorNodes::Separate : hid::VendorNodes::Shared);
    }
    // unplug-during-upload CONTROL NODES TRACE -- COMMAND... -- COMMAND...
    const auto second =
        std::find(args.begin() + std::min<size_t>(args.size(), 5), args.end(), "--");
    if (args.size() >= 7 && args[0] == "unplug-during-upload" && args[4] == "--" &&
        second != args.end()) {
        const int split = static_cast<int>(second - args.begin()) + 1;  // its index in argv
        return unplugDuringUpload(args[1], args[2], args[3],
                                  std::vector<char*>(argv + 6, argv + split),
                                  std::vector<char*>(argv + split + 1, argv + argc));
    }
    std::fputs(
        "usage: vexmo-kernel-checks events CONTROL NODES [--separate-5b2e]\n"
        "       vexmo-kernel-checks unplug-during-upload CONTROL NODES TRACE -- COMMAND... -- "
        "COMMAND...\n",
        stderr);
    return 64;
}

/*
 * Tests the text commands that drive a VirtualMouse and the reader that feeds them lines from a
 * named pipe. Parameterized cases pass one line to VirtualMouseControl::apply and check both the
 * returned error text and a predicate on the mouse afterwards; refused lines must leave the mouse
 * as built. The FIFO tests run ControlFifoReader's thread, which hands each complete line to a
 * callback. LineSink collects those lines under a mutex so the test thread can wait for a given
 * count.
 */
#include "device/hid/VirtualMouseControl.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>

#include "HidTestSupport.h"
#include "device/hid/ControlFifoReader.h"
#include "device/hid/VirtualMouse.h"

namespace vexmo::hid {
namespace {

// An empty error means apply must return ""; otherwise the returned text must contain it. The
// effect is checked on the mouse either way.
struct ControlCase {
    const char* line;
    const char* error;  // "" when the line is accepted
    std::function<bool(VirtualMouse&)> effect;
};

// Members are built in order: the clock, then the mouse on it, then the control on the mouse. Each
// case gets fresh ones.
class ControlLines : public ::testing::TestWithParam<ControlCase> {
protected:
    ManualClock clock;
    VirtualMouse mouse{clock};
    VirtualMouseControl control{mouse};
};

TEST_P(ControlLines, AreAppliedOrExplained) {
    const std::string error = control.apply(GetParam().line);
    // error is a C string, so an empty one starts with its terminator.
    if (*GetParam().error == '\0') {
        EXPECT_EQ(error, "");
    } else {
        EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
    }
    EXPECT_TRUE(GetParam().effect(mouse));
}

// Describes the state of a freshly built mouse: factory config, default status, both products in
// and nothing logged. Refused lines, blank and comment lines, and plugging a product that is
// already in must leave it so.
bool unchanged(VirtualMouse& m) {
    return m.config() == MouseConfig::factory() && m.status() == MouseStatus{} &&
           m.isPlugged(0x5B2E) && m.isPlugged(0x5B2F) && m.log().empty();
}

// Surrounding spaces, tabs and CR are ignored. Polling and sensor values are hex bytes (0x prefix
// allowed, 100 refused), and product codes may be in either case. dpi-button 7 fails because the
// factory config enables 6 levels.
INSTANTIATE_TEST_SUITE_P(
    VirtualMouseControl, ControlLines,
    ::testing::Values(
        ControlCase{"dpi-button 3", "",
                    [](VirtualMouse& m) { return m.config().activeLevel() == 3; }},
        ControlCase{"  dpi-button\t6\r", "",
                    [](VirtualMouse& m) { return m.config().activeLevel() == 6; }},
        ControlCase{
            "polling-button 8", "",
            [](VirtualMouse& m) { return m.config().pollingCode == 8 && m.log().size() == 1; }},
        ControlCase{"polling-button 0x2", "",
                    [](VirtualMouse& m) { return m.config().pollingCode == 2; }},
        ControlCase{"unplug 5b2e", "", [](VirtualMouse& m) { return !m.isPlugged(0x5B2E); }},
        ControlCase{"unplug 5B2F", "", [](VirtualMouse& m) { return !m.isPlugged(0x5B2F); }},
        ControlCase{"plug 5b2f", "", unchanged}, ControlCase{"plug 5b2e keys", "", unchanged},
        ControlCase{"plug 5b2e wheel", "has no node \"wheel\"", unchanged},
        ControlCase{"unplug 5b2e vendor", "usage: unplug", unchanged},
        ControlCase{
            "battery 37 2", "",
            [](VirtualMouse& m) { return m.status().battery == 37 && m.status().charging == 2; }},
        ControlCase{"sensor 60", "", [](VirtualMouse& m) { return m.status().sensorCode == 0x60; }},
        ControlCase{"sensor ff", "", [](VirtualMouse& m) { return m.status().sensorCode == 0xFF; }},
        ControlCase{"", "", unchanged}, ControlCase{"# comment", "", unchanged},
        ControlCase{"dpi-button 7", "level 7 is not enabled", unchanged},
        ControlCase{"dpi-button 0", "is not 1 to 8", unchanged},
        ControlCase{"dpi-button 3x", "is not 1 to 8", unchanged},
        ControlCase{"dpi-button", "usage: dpi-button", unchanged},
        ControlCase{"dpi-button 2 3", "usage: dpi-button", unchanged},
        ControlCase{"polling-button 3", "is not 1, 2, 4 or 8", unchanged},
        ControlCase{"polling-button zz", "not a hex byte", unchanged},
        ControlCase{"unplug 5b2d", "is not 5b2e or 5b2f", unchanged},
        ControlCase{"plug", "usage: plug", unchanged},
        ControlCase{"battery 101 0", "percent \"101\"", unchanged},
        ControlCase{"battery 50 -1", "state \"-1\"", unchanged},
        ControlCase{"battery 50", "usage: battery", unchanged},
        ControlCase{"sensor 100", "not a hex byte", unchanged},
        ControlCase{"sensor 0x", "not a hex byte", unchanged},
        ControlCase{"wiggle 1", "unknown command \"wiggle\"", unchanged}));

// With both products out, button presses return an error; once 5b2f is back, its press is logged
// under 0x5B2F.
TEST(VirtualMouseControl, ButtonsFailWhenNothingIsPluggedIn) {
    ManualClock clock;
    VirtualMouse mouse(clock);
    VirtualMouseControl control(mouse);
    EXPECT_EQ(control.apply("unplug 5b2e"), "");
    EXPECT_EQ(control.apply("unplug 5b2f"), "");
    EXPECT_NE(control.apply("dpi-button 2"), "");
    EXPECT_NE(control.apply("polling-button 2"), "");
    EXPECT_EQ(control.apply("plug 5b2f"), "");
    EXPECT_EQ(control.apply("dpi-button 2"), "");
    EXPECT_EQ(mouse.log().back().product, 0x5B2F);
}

// Collects lines from the reader thread.
class LineSink {
public:
    void add(const std::string& line) {
        std::lock_guard lock(mutex_);
        lines_.push_back(line);
        // Notifies after each line so waitFor rechecks its count.
        changed_.notify_all();
    }
    // Waits until n lines arrived; the limit only guards against a hang.
    std::vector<std::string> waitFor(size_t n) {
        std::unique_lock lock(mutex_);
        // The predicate guards against spurious wakeups. After 30 s it returns whatever has
        // arrived, so a shortfall shows in the comparison rather than as a hang.
        changed_.wait_for(lock, std::chrono::seconds(30), [&] { return lines_.size() >= n; });
        return lines_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> lines_;
};

void writeAll(const std::string& path, const std::string& text) {
    // Opening a FIFO write-only blocks until a reader has it open. Each call is a separate writer
    // that closes when done.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(fd);
}

// A line split across two writers must be joined, the 5000-byte line must be absent from the
// result, and a second stop must return.
TEST(ControlFifoReader, HandsOverCompleteLinesAcrossWriters) {
    test::TempDir dir;
    const std::string path = (dir.path() / "control").string();
    LineSink sink;
    ControlFifoReader reader(path, [&](const std::string& line) { sink.add(line); });
    ASSERT_TRUE(reader.start()) << reader.error();

    writeAll(path, "dpi-button 3\npolling-");
    writeAll(path, "button 4\n" + std::string(5000, 'x') + "\nsensor 60\n");
    EXPECT_EQ(sink.waitFor(3),
              (std::vector<std::string>{"dpi-button 3", "polling-button 4", "sensor 60"}));
    reader.stop();
    reader.stop();
}

TEST(ControlFifoReader, RefusesAPathThatIsNoFifo) {
    test::TempDir dir;
    const std::string path = (dir.path() / "plain").string();
    std::ofstream(path) << "x";
    ControlFifoReader reader(path, [](const std::string&) {});
    EXPECT_FALSE(reader.start());
    EXPECT_NE(reader.error().find("not a FIFO"), std::string::npos);
    ControlFifoReader missingFolder((dir.path() / "no" / "fifo").string(),
                                    [](const std::string&) {});
    EXPECT_FALSE(missingFolder.start());
    EXPECT_FALSE(missingFolder.error().empty());
}

TEST(ControlFifoReader, StopEndsAnIdleReader) {
    test::TempDir dir;
    // The path does not exist yet, and start still succeeds here, unlike the missing-folder case.
    ControlFifoReader reader((dir.path() / "idle").string(), [](const std::string&) {});
    ASSERT_TRUE(reader.start());
    reader.stop();  // returns only once the thread has ended
}

}  // namespace
}  // namespace vexmo::hid

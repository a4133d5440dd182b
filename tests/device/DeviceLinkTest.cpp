#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "base/Clock.h"
#include "device/DeviceLink.h"
#include "device/hid/VirtualMouse.h"

namespace vexmo::test {
namespace {

class Link : public ::testing::Test {
protected:
    ManualClock clock;
    hid::VirtualMouse mouse{clock};
    DeviceLink link{mouse, [](uint8_t, uint8_t) {}};

    void waitForReaderEnd(int product) {
        for (int i = 0; i < 2000 && link.readerRunning(product); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_FALSE(link.readerRunning(product));
    }
};

TEST_F(Link, BothProductsFoundAndFirstIsPreferredForSending) {
    link.RegisterDeviceNotices();
    EXPECT_TRUE(link.ConnectDevices());
    EXPECT_TRUE(link.present(0));
    EXPECT_TRUE(link.present(1));
    ASSERT_NE(link.featureHandle(0), nullptr);
    EXPECT_EQ(link.sendHandle(), link.featureHandle(0));
    EXPECT_EQ(link.sendHandle()->info().product, 0x5B2E);
    EXPECT_TRUE(link.readerRunning(0));
    EXPECT_TRUE(link.readerRunning(1));
}

TEST_F(Link, OnlySecondProductIsUsedUntilTheFirstArrives) {
    mouse.unplug(0x5B2E);
    link.ConnectDevices();
    EXPECT_FALSE(link.present(0));
    ASSERT_NE(link.sendHandle(), nullptr);
    EXPECT_EQ(link.sendHandle()->info().product, 0x5B2F);
    mouse.plug(0x5B2E);
    link.ConnectDevices();
    EXPECT_EQ(link.sendHandle()->info().product, 0x5B2E);
}

TEST_F(Link, InterfacesAtPosition150OrLaterAreNotSeen) {
    struct Case {
        size_t padding;
        bool found;
    };
    // Each product lists several interfaces of its own; the feature interface of 0x5B2E sits at
    // its padding plus a few positions, so large paddings push it past the scan.
    for (const Case c : {Case{0, true}, Case{140, true}, Case{150, false}, Case{400, false}}) {
        mouse.setPadding(0x5B2E, c.padding);
        mouse.setPadding(0x5B2F, c.padding + 1000);
        link.ConnectDevices();
        EXPECT_EQ(link.present(0), c.found) << c.padding;
        EXPECT_FALSE(link.present(1)) << c.padding;
    }
}

TEST_F(Link, UnplugEndsTheReaderAndForgetsThePaths) {
    link.ConnectDevices();
    const std::string path = link.featurePath(1);
    EXPECT_FALSE(path.empty());
    EXPECT_FALSE(link.inputPath(1).empty());
    mouse.unplug(0x5B2F);
    waitForReaderEnd(1);
    EXPECT_TRUE(link.inputPath(1).empty());
    link.ConnectDevices();
    EXPECT_FALSE(link.present(1));
    EXPECT_EQ(link.featureHandle(1), nullptr);
    EXPECT_TRUE(link.featurePath(1).empty());
    // Plugged again: found under its path and its reader runs again.
    mouse.plug(0x5B2F);
    link.ConnectDevices();
    EXPECT_TRUE(link.present(1));
    EXPECT_EQ(link.featurePath(1), path);
    EXPECT_TRUE(link.readerRunning(1));
    EXPECT_FALSE(link.inputPath(1).empty());
}

TEST_F(Link, RepeatedScansNeverDoubleAReader) {
    for (int i = 0; i < 20; ++i)
        link.ConnectDevices();
    EXPECT_TRUE(link.readerRunning(0));
    EXPECT_TRUE(link.readerRunning(1));
}

// The change reports a link's readers hand over, waited for with a bound.
class Changes {
public:
    DeviceLink::ChangeCallback callback() {
        return [this](uint8_t, uint8_t level) {
            std::lock_guard lock(mutex_);
            levels_.push_back(level);
            changed_.notify_all();
        };
    }
    // Presses the mouse's DPI button until a reader hands the level over; false when none does
    // within two seconds.
    bool arrive(hid::VirtualMouse& mouse, int level) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        std::unique_lock lock(mutex_);
        while (std::chrono::steady_clock::now() < until) {
            lock.unlock();
            mouse.pressDpiButton(level);
            lock.lock();
            if (changed_.wait_for(lock, std::chrono::milliseconds(20),
                                  [&] { return !levels_.empty() && levels_.back() == level; }))
                return true;
        }
        return false;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<uint8_t> levels_;
};

void waitWhileReaderRuns(const DeviceLink& link, int product) {
    for (int i = 0; i < 400 && link.readerRunning(product); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// Product 0x5B2E with its input and feature collections in separate nodes, as separate USB
// interfaces give them. Plugged back in with the feature node first, that node takes the
// position the input node had in the earlier scans.
TEST(LinkSeparateNodes, AReaderStartsOnlyForTheInputNodeOfTheScan) {
    ManualClock clock;
    hid::VirtualMouse mouse(clock, hid::MouseConfig::factory(), hid::VendorNodes::Separate);
    Changes changes;
    DeviceLink link(mouse, changes.callback());
    ASSERT_TRUE(link.ConnectDevices());
    EXPECT_EQ(link.inputPath(0), "virtual/5b2e/2#0");
    ASSERT_TRUE(changes.arrive(mouse, 2));

    mouse.unplug(0x5B2E);
    waitWhileReaderRuns(link, 0);
    link.ConnectDevices();
    for (const char* node : {"mouse", "keys", "feature"}) {
        ASSERT_TRUE(mouse.plug(0x5B2E, node));
        link.ConnectDevices();  // each node's arrival
    }
    EXPECT_TRUE(link.present(0));
    ASSERT_NE(link.featureHandle(0), nullptr);
    EXPECT_FALSE(link.readerRunning(0)) << "a reader without an input node in the scan";

    ASSERT_TRUE(mouse.plug(0x5B2E, "input"));
    link.ConnectDevices();
    EXPECT_TRUE(link.readerRunning(0));
    EXPECT_EQ(link.inputPath(0), "virtual/5b2e/2#0");
    EXPECT_TRUE(changes.arrive(mouse, 3)) << "the mouse's own changes are lost";
}

// Lists the mouse as it is for the first enumeration, and with one more interface of another
// maker before product 0x5B2E for every later one: the list changed between a scan and what
// follows it.
class ShiftAfterScan final : public hid::HidBackend {
public:
    explicit ShiftAfterScan(hid::VirtualMouse& mouse) : mouse_(mouse) {}
    std::vector<hid::InterfaceInfo> enumerate() override {
        auto list = mouse_.enumerate();
        if (!shifted_.exchange(true)) mouse_.setPadding(0x5B2E, 1);
        return list;
    }
    std::unique_ptr<hid::Device> open(const std::string& path) override {
        return mouse_.open(path);
    }

private:
    hid::VirtualMouse& mouse_;
    std::atomic<bool> shifted_{false};
};

TEST(LinkShiftedList, ReaderAndFeatureHandleOpenOnlyTheInterfacesTheScanFound) {
    ManualClock clock;
    hid::VirtualMouse mouse(clock);
    ShiftAfterScan backend(mouse);
    Changes changes;
    DeviceLink link(backend, changes.callback());
    ASSERT_TRUE(link.ConnectDevices());
    // At the scan's positions now sit the keys node's last collection and the input collection.
    waitWhileReaderRuns(link, 0);
    EXPECT_FALSE(link.readerRunning(0)) << "the reader holds another interface of the mouse";
    if (const hid::Device* feature = link.featureHandle(0)) {
        EXPECT_EQ(feature->info().path, link.featurePath(0));
    }

    // The next scan (the device tick's) finds both where they are now.
    link.ConnectDevices();
    ASSERT_NE(link.featureHandle(0), nullptr);
    EXPECT_EQ(link.featureHandle(0)->info().path, link.featurePath(0));
    EXPECT_EQ(link.featureHandle(0)->info().featureReportLength, 33);
    EXPECT_TRUE(changes.arrive(mouse, 4));
    EXPECT_TRUE(mouse.violations().empty());
}

}  // namespace
}  // namespace vexmo::test

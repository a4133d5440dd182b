// The uhid mouse against a stand-in for /dev/uhid: each handle it opens is one end of a socket
// pair whose other end plays the kernel, reading the mouse's events and sending requests.
#include "device/hid/UhidMouse.h"

#include <linux/uhid.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

#include "HidTestSupport.h"

namespace vexmo::hid {
namespace {

using Report = std::array<uint8_t, 33>;

// Builds the 33-byte report the tests send as a set-report. It has 0x0C in byte 0, 0x01 in byte 1,
// command 0x20 in byte 2 and 0x07 in byte 4, with every other byte zero. The get reply checked
// later echoes bytes 0, 2 and 4.
Report statusQuery() {
    Report r{};
    r[0] = 0x0C;
    r[1] = 0x01;
    r[2] = 0x20;
    r[4] = 0x07;
    return r;
}

// Each call of the opener's function makes a SOCK_SEQPACKET socket pair. One end goes to the mouse
// as a uhid handle and the other is kept in ends_, so handle i is the i-th one the mouse opened
// and the tests depend on the mouse opening its nodes in a fixed order. Sequenced packets keep
// message boundaries, so one read returns exactly one uhid_event the mouse wrote.
class FakeKernel {
public:
    FakeKernel() = default;
    FakeKernel(const FakeKernel&) = delete;
    FakeKernel& operator=(const FakeKernel&) = delete;
    ~FakeKernel() {
        for (int fd : ends_)
            ::close(fd);
    }
    // The lambda captures this, so the FakeKernel must outlive every mouse given the function.
    // Fixture members and a test's earlier locals are destroyed after the mice made later in the
    // test body.
    std::function<int()> opener() {
        return [this] {
            int pair[2];
            if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) return -1;
            ends_.push_back(pair[1]);
            return pair[0];
        };
    }
    // Counts every handle opened so far. It never shrinks, because the ends stay open after
    // UHID_DESTROY, which lets tests compare it with the expected node count.
    size_t handles() const { return ends_.size(); }
    // The next event the mouse wrote on a handle, waiting up to a second.
    std::optional<uhid_event> next(size_t handle) {
        pollfd fd{ends_.at(handle), POLLIN, 0};
        // A timeout after 1000 ms, a poll error, a read error or a read of 0 (the mouse closed its
        // end) all give nullopt, which the tests take as nothing sent.
        if (::poll(&fd, 1, 1000) != 1) return std::nullopt;
        uhid_event event{};
        if (::read(ends_[handle], &event, sizeof event) <= 0) return std::nullopt;
        return event;
    }
    void send(size_t handle, const uhid_event& event) {
        // ASSERT_EQ in a void helper returns only from send on failure; the calling test records
        // the failure but carries on.
        ASSERT_EQ(::write(ends_.at(handle), &event, sizeof event),
                  static_cast<ssize_t>(sizeof event));
    }
    // Builds UHID_SET_REPORT as the kernel would: the report number is the first data byte (0 for
    // empty data), and the whole span, number included, is copied with its size. For statusQuery()
    // that is number 0x0C and size 33.
    void setReport(size_t handle, uint32_t id, std::span<const uint8_t> data,
                   uint8_t type = UHID_FEATURE_REPORT) {
        uhid_event event{};
        event.type = UHID_SET_REPORT;
        event.u.set_report = {
            id, data.empty() ? uint8_t{0} : data[0], type, static_cast<uint16_t>(data.size()), {}};
        std::copy(data.begin(), data.end(), event.u.set_report.data);
        send(handle, event);
    }
    // Asks for a feature report by number; the mouse's reply must carry the same id.
    void getReport(size_t handle, uint32_t id, uint8_t number) {
        uhid_event event{};
        event.type = UHID_GET_REPORT;
        event.u.get_report = {id, number, UHID_FEATURE_REPORT};
        send(handle, event);
    }

private:
    std::vector<int> ends_;
};

class UhidMouseTest : public ::testing::Test {
protected:
    // Uses the fixture's own kernel, so handles count from 0 in each test.
    std::unique_ptr<UhidMouse> make(VendorNodes layout = VendorNodes::Shared,
                                    std::string sysfsRoot = "", std::string devRoot = "/dev") {
        return makeOn(kernel, layout, std::move(sysfsRoot), std::move(devRoot));
    }
    std::unique_ptr<UhidMouse> makeOn(FakeKernel& on, VendorNodes layout,
                                      std::string sysfsRoot = "", std::string devRoot = "/dev") {
        UhidMouse::Options options;
        options.layout = layout;
        options.openUhid = on.opener();
        options.sysfsRoot = std::move(sysfsRoot);
        options.devRoot = std::move(devRoot);
        // Trace and notice lines land in the fixture's vectors, which tests compare line by line.
        options.trace = [this](const std::string& line) { trace.push_back(line); };
        options.notice = [this](const std::string& line) { notices.push_back(line); };
        return std::make_unique<UhidMouse>(options, clock);
    }
    // The reply the mouse wrote to the request on a handle.
    uhid_event reply(size_t handle, uint32_t type) {
        // If nothing arrived, the EXPECTs fail and a zeroed event is returned, so callers can
        // still read its fields.
        auto event = kernel.next(handle);
        EXPECT_TRUE(event.has_value());
        EXPECT_EQ(event ? event->type : 0, type);
        return event.value_or(uhid_event{});
    }
    std::vector<std::string> violations() const {
        std::vector<std::string> found;
        for (const std::string& n : notices) {
            // Only notices with the "violation:" prefix count; refused requests produce them.
            if (n.starts_with("violation:")) found.push_back(n);
        }
        return found;
    }

    ManualClock clock;
    FakeKernel kernel;
    std::vector<std::string> trace;
    std::vector<std::string> notices;
};

TEST_F(UhidMouseTest, CreatesOneDeviceForEachNodeOfBothProducts) {
    // A local FakeKernel shadows the member so each layout starts at handle 0, and it is declared
    // before the mouse so it is destroyed after it.
    for (const VendorNodes layout : {VendorNodes::Shared, VendorNodes::Separate}) {
        FakeKernel kernel;
        auto mouse = makeOn(kernel, layout);
        ASSERT_TRUE(mouse->plug(0x5B2E, {}));
        ASSERT_TRUE(mouse->plug(0x5B2F, {}));
        // Handles follow creation order: the nodes of 0x5B2E in mouseNodes order, then those of
        // 0x5B2F, each opening with a UHID_CREATE2 whose descriptor must match byte for byte.
        size_t handle = 0;
        for (const uint16_t product : {uint16_t{0x5B2E}, uint16_t{0x5B2F}}) {
            for (const MouseNode& node : mouseNodes(product, layout)) {
                const auto event = kernel.next(handle++);
                ASSERT_TRUE(event);
                ASSERT_EQ(event->type, UHID_CREATE2);
                const auto& create = event->u.create2;
                EXPECT_EQ(create.bus, BUS_USB);
                EXPECT_EQ(create.vendor, 0x248Au);
                EXPECT_EQ(create.product, product);
                EXPECT_EQ(std::vector<uint8_t>(create.rd_data, create.rd_data + create.rd_size),
                          std::vector<uint8_t>(node.descriptor.begin(), node.descriptor.end()))
                    << node.name;
            }
        }
        EXPECT_EQ(kernel.handles(), handle);
        EXPECT_EQ(handle, layout == VendorNodes::Separate ? 7u : 6u);
        // Plugging a product that is already in returns false and opens no handle.
        EXPECT_FALSE(mouse->plug(0x5B2E, "wheel"));
        EXPECT_EQ(kernel.handles(), handle) << "plugging in what is in creates nothing";
    }
}

TEST_F(UhidMouseTest, AnswersFeatureReportsWithTheFirmwareAndTracesThem) {
    auto mouse = make();
    ASSERT_TRUE(mouse->plug(0x5B2E, {}));
    // Battery 37 and state 1, set before the query, come back in bytes 18 and 19 of the get reply.
    mouse->setBattery(37, 1);
    // Drains each handle's UHID_CREATE2 so the next event read is the reply.
    for (size_t h = 0; h < kernel.handles(); ++h)
        kernel.next(h);  // the create requests
    constexpr size_t kVendorNode = 2;

    const Report query = statusQuery();
    kernel.setReport(kVendorNode, 41, query);
    // Handles the queued request and writes the reply back on the handle it came from.
    mouse->processEvents(0);
    const uhid_event set = reply(kVendorNode, UHID_SET_REPORT_REPLY);
    EXPECT_EQ(set.u.set_report_reply.id, 41u);
    EXPECT_EQ(set.u.set_report_reply.err, 0);

    kernel.getReport(kVendorNode, 42, 0x0C);
    mouse->processEvents(0);
    const uhid_event get = reply(kVendorNode, UHID_GET_REPORT_REPLY);
    EXPECT_EQ(get.u.get_report_reply.id, 42u);
    EXPECT_EQ(get.u.get_report_reply.err, 0);
    ASSERT_EQ(get.u.get_report_reply.size, 33);
    const auto& data = get.u.get_report_reply.data;
    EXPECT_EQ(data[0], 0x0C) << "the report number comes first";
    EXPECT_EQ(data[2], 0x20);
    EXPECT_EQ(data[4], 0x07);
    EXPECT_EQ(data[18], 37);
    EXPECT_EQ(data[19], 1);

    // One trace line per exchange: the time from the unadvanced clock (0), the direction, the
    // product in lower-case hex, then the report bytes. The set line must equal formatTraceLine's
    // output.
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[0], formatTraceLine(0, ReportDirection::Set, 0x5B2E, query));
    EXPECT_TRUE(trace[1].starts_with("0 get 5b2e 0c 01 20 00 07 00 0d")) << trace[1];
    EXPECT_TRUE(violations().empty());
}

TEST_F(UhidMouseTest, RefusesReportsOfTheWrongShapeOrNode) {
    auto mouse = make();
    ASSERT_TRUE(mouse->plug(0x5B2E, {}));
    for (size_t h = 0; h < kernel.handles(); ++h)
        kernel.next(h);
    constexpr size_t kMouseNode = 0;
    constexpr size_t kVendorNode = 2;
    const Report query = statusQuery();
    // Without the report number: the kernel takes the first byte for it.
    const std::span<const uint8_t> shifted(query.begin() + 1, query.end());

    // Three refusals are sent: a feature report on the mouse node, a 32-byte report missing its
    // number, and a get for number 0x05 instead of 0x0C. One processEvents call answers all three.
    kernel.setReport(kMouseNode, 1, query);
    kernel.setReport(kVendorNode, 2, shifted);
    kernel.getReport(kVendorNode, 3, 0x05);
    mouse->processEvents(0);
    EXPECT_EQ(reply(kMouseNode, UHID_SET_REPORT_REPLY).u.set_report_reply.err, EIO);
    EXPECT_EQ(reply(kVendorNode, UHID_SET_REPORT_REPLY).u.set_report_reply.err, EIO);
    EXPECT_EQ(reply(kVendorNode, UHID_GET_REPORT_REPLY).u.get_report_reply.err, EIO);
    // Each refusal counts both as a violation notice and in the firmware's own list.
    EXPECT_EQ(violations().size(), 3u);
    EXPECT_EQ(mouse->firmware().violations().size(), 3u);
}

TEST_F(UhidMouseTest, ChangesGoOutOnTheInputNodeOfTheFirstProductIn) {
    auto mouse = make(VendorNodes::Separate);
    ASSERT_TRUE(mouse->plug(0x5B2E, {}));
    ASSERT_TRUE(mouse->plug(0x5B2F, {}));
    for (size_t h = 0; h < kernel.handles(); ++h)
        kernel.next(h);
    constexpr size_t kFirstInputNode = 2;  // mouse, keys, input, feature
    // The second product's nodes follow the first product's four: mouse 4, keys 5, and its shared
    // vendor node 6.
    constexpr size_t kSecondVendorNode = 6;

    // A DPI press goes out as UHID_INPUT2 on the first product's input node, with the new level 3
    // in byte 4.
    ASSERT_TRUE(mouse->pressDpiButton(3));
    auto input = kernel.next(kFirstInputNode);
    ASSERT_TRUE(input);
    ASSERT_EQ(input->type, UHID_INPUT2);
    ASSERT_EQ(input->u.input2.size, 33);
    EXPECT_EQ(std::vector<uint8_t>(input->u.input2.data, input->u.input2.data + 5),
              (std::vector<uint8_t>{0x05, 0x06, 0x00, 0x01, 0x03}));
    EXPECT_TRUE(trace.back().starts_with("0 in 5b2e 05 06 00 01 03")) << trace.back();

    mouse->unplug(0x5B2E);
    for (size_t h = 0; h < 4; ++h) {
        const auto gone = kernel.next(h);
        ASSERT_TRUE(gone);
        EXPECT_EQ(gone->type, UHID_DESTROY);
    }
    EXPECT_FALSE(mouse->isPlugged(0x5B2E));
    // With 0x5B2E gone, the polling change goes out through 0x5B2F's vendor node, with the code in
    // byte 3.
    ASSERT_TRUE(mouse->pressPollingButton(2));
    input = kernel.next(kSecondVendorNode);
    ASSERT_TRUE(input);
    EXPECT_EQ(input->type, UHID_INPUT2);
    EXPECT_EQ(input->u.input2.data[3], 2);
    EXPECT_FALSE(mouse->pressDpiButton(9)) << "not an enabled level";
}

TEST_F(UhidMouseTest, PulledOutDuringACommandBothProductsGoWithoutAnAnswer) {
    auto mouse = make();
    ASSERT_TRUE(mouse->plug(0x5B2E, {}));
    ASSERT_TRUE(mouse->plug(0x5B2F, {}));
    for (size_t h = 0; h < kernel.handles(); ++h)
        kernel.next(h);
    constexpr size_t kVendorNode = 2;
    // Arms the mouse so that command 0x20 makes both products disappear. The query below triggers
    // it, and every handle's next event must be UHID_DESTROY rather than a reply.
    mouse->unplugDuringCommand(0x20);

    kernel.setReport(kVendorNode, 9, statusQuery());
    mouse->processEvents(0);
    for (size_t h = 0; h < kernel.handles(); ++h) {
        const auto event = kernel.next(h);
        ASSERT_TRUE(event);
        EXPECT_EQ(event->type, UHID_DESTROY) << "handle " << h << ", and no answer first";
    }
    EXPECT_FALSE(mouse->isPlugged(0x5B2E));
    EXPECT_FALSE(mouse->isPlugged(0x5B2F));
    EXPECT_FALSE(mouse->pressDpiButton(2));
}

TEST_F(UhidMouseTest, NamesTheHidrawNodeTheKernelMadeForEachNode) {
    test::FakeHidrawTree tree;
    // Builds HID_PHYS as the fake sysfs shows it: a prefix, this process's id, the product in hex,
    // then the node name. Hidraw numbers 3 to 6 go to the four nodes in order.
    const std::string phys = "vexmo-uhid/" + std::to_string(::getpid()) + "/5b2e/";
    unsigned number = 3;
    for (const MouseNode& node : mouseNodes(0x5B2E, VendorNodes::Separate)) {
        tree.addNodeWithUevent(
            number++,
            "HID_ID=0003:0000248A:00005B2E\nHID_PHYS=" + phys + std::string(node.name) + "\n",
            node.descriptor);
    }
    auto mouse = make(VendorNodes::Separate, tree.sysfs(), tree.dev());
    ASSERT_TRUE(mouse->plug(0x5B2E, {}));
    // Expects one "node" notice per node with its hidraw path, and a further notice with
    // collection suffix #0 for each of the input and feature nodes.
    EXPECT_EQ(notices, (std::vector<std::string>{
                           "node 5b2e mouse " + tree.devNode(3),
                           "node 5b2e keys " + tree.devNode(4),
                           "node 5b2e input " + tree.devNode(5),
                           "input 5b2e " + tree.devNode(5) + "#0",
                           "node 5b2e feature " + tree.devNode(6),
                           "feature 5b2e " + tree.devNode(6) + "#0",
                       }));
}

}  // namespace
}  // namespace vexmo::hid

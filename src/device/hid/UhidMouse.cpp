/*
 * Builds a Node at construction for each HID node of each mouse product, noting which top-level
 * collection carries the 33-byte input report and which the 33-byte feature report. plug() creates
 * a uhid device per node and, given a sysfs root, waits for its hidraw node and announces the
 * paths through the notice callback. unplug() and the destructor take devices away through
 * remove(). processEvents() polls the live handles, and handleEvent() routes the kernel's get and
 * set feature requests to the VirtualFirmware, whose violations are told once each. Button presses
 * push the firmware's change report as an input report. All work runs on the owner's thread except
 * the UHID_DESTROY writes, so the owner must keep calling processEvents().
 */
#include "device/hid/UhidMouse.h"

#include <fcntl.h>
#include <linux/uhid.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "device/hid/ReportDescriptorParser.h"

namespace vexmo::hid {
namespace {

// Collections are matched to the firmware's report by this exact length.
constexpr size_t kReportLength = VirtualFirmware::kReportLength;
// Poll slice used while waiting for a hidraw node or for removals, so the kernel's requests keep
// being answered meanwhile.
constexpr int kNodePollMs = 2;

std::string hex2(uint8_t value) {
    char text[8];
    // 12 gives "0x0c".
    std::snprintf(text, sizeof text, "0x%02x", static_cast<unsigned>(value));
    return text;
}

// Copies a text into a fixed field of the create request, always terminated.
template <size_t N>
void copyField(uint8_t (&field)[N], const std::string& text) {
    // A text of N or more bytes keeps only its first N-1, so the field always ends in a zero byte.
    const size_t n = std::min(text.size(), N - 1);
    std::memcpy(field, text.data(), n);
    field[n] = 0;
}

// uhid takes whole events only, so anything but a full-size write counts as failure; on the
// non-blocking handle EAGAIN fails too.
bool writeEvent(int fd, const uhid_event& event) {
    ssize_t n;
    do {
        n = ::write(fd, &event, sizeof event);
    } while (n < 0 && errno == EINTR);
    return n == static_cast<ssize_t>(sizeof event);
}

}  // namespace

// Only builds the table; no uhid device exists until plug(). Nodes keep product order, then the
// order mouseNodes gives, and their vendor defaults to kVendor.
UhidMouse::UhidMouse(Options options, const Clock& clock)
    : options_(std::move(options)), clock_(clock) {
    for (const uint16_t product : kMouseProducts) {
        for (const MouseNode& m : mouseNodes(product, options_.layout)) {
            Node node;
            node.product = product;
            node.name = m.name;
            node.descriptor.assign(m.descriptor.begin(), m.descriptor.end());
            const ReportDescriptor parsed = ReportDescriptorParser::parse(m.descriptor);
            for (size_t c = 0; c < parsed.collections.size(); ++c) {
                // When several collections match, the last one wins.
                if (parsed.collections[c].inputReportLength == kReportLength)
                    node.inputCollection = static_cast<int>(c);
                if (parsed.collections[c].featureReportLength == kReportLength)
                    node.featureCollection = static_cast<int>(c);
            }
            nodes_.push_back(std::move(node));
        }
    }
}

UhidMouse::~UhidMouse() {
    // Only nodes with a live handle are removed; the other-maker keyboard is included, since
    // unplug() never touches it.
    std::vector<Node*> present;
    for (Node& node : nodes_) {
        if (node.fd >= 0) present.push_back(&node);
    }
    remove(present);
}

void UhidMouse::tell(const std::string& text) const {
    if (options_.notice) options_.notice(text);
}

void UhidMouse::writeTrace(ReportDirection direction, uint16_t product,
                           std::span<const uint8_t> bytes) const {
    // Unlike TracingBackend, times here are the clock's own nowMs, not milliseconds since
    // construction.
    if (options_.trace) options_.trace(formatTraceLine(clock_.nowMs(), direction, product, bytes));
}

void UhidMouse::reportViolations() {
    // violationsTold_ counts the violations already told, so each call tells only those added
    // since the last.
    const auto& all = firmware_.violations();
    for (; violationsTold_ < all.size(); ++violationsTold_)
        tell("violation: " + all[violationsTold_]);
}

std::string UhidMouse::physOf(const Node& node) const {
    // Distinct per process, product and node, for example "vexmo-uhid/4242/5b2e/vendor".
    // findHidraw finds the node by matching it against the HID_PHYS line of the uevent.
    return "vexmo-uhid/" + std::to_string(::getpid()) + "/" + productHex(node.product) + "/" +
           node.name;
}

std::optional<unsigned> UhidMouse::findHidraw(const std::string& phys) const {
    const std::string wanted = "HID_PHYS=" + phys;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(
             std::filesystem::path(options_.sysfsRoot) / "class" / "hidraw", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        unsigned number = 0;
        if (!name.starts_with("hidraw")) continue;
        // 6 skips "hidraw"; a bare "hidraw" or "hidrawx" fails the parse and is skipped.
        const auto [end, err] = std::from_chars(name.data() + 6, name.data() + name.size(), number);
        if (err != std::errc() || end != name.data() + name.size()) continue;
        std::ifstream uevent(it->path() / "device" / "uevent");
        for (std::string line; std::getline(uevent, line);) {
            // The whole line must match, so a phys that is a prefix of another does not match.
            if (line == wanted) return number;
        }
    }
    return std::nullopt;
}

bool UhidMouse::create(Node& node) {
    // A node already in is left alone, so plugging twice is harmless.
    if (node.fd >= 0) return true;
    const std::string what = productHex(node.product) + " " + node.name;
    const int fd = options_.openUhid ? options_.openUhid()
                                     : ::open("/dev/uhid", O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        tell("error: " + what + ": cannot open /dev/uhid: " + std::strerror(errno) +
             " (is the uhid module loaded, and may this user write /dev/uhid?)");
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);

    uhid_event event{};
    event.type = UHID_CREATE2;
    auto& create = event.u.create2;
    const std::string phys = physOf(node);
    copyField(create.name, "Vexmo uhid mouse " + what);
    copyField(create.phys, phys);
    create.rd_size = static_cast<uint16_t>(node.descriptor.size());
    create.bus = BUS_USB;
    create.vendor = node.vendor;
    create.product = node.product;
    create.version = 0x0100;
    std::copy(node.descriptor.begin(), node.descriptor.end(), create.rd_data);
    if (!writeEvent(fd, event)) {
        tell("error: " + what + ": the kernel refused the device: " + std::strerror(errno));
        ::close(fd);
        return false;
    }
    // fd is set before waiting, so processEvents polls this node too and answers the requests the
    // kernel sends it while it binds a driver.
    node.fd = fd;
    node.devPath.clear();
    if (options_.sysfsRoot.empty()) return true;

    // The hidraw node appears once a driver has bound the device; until then the kernel's
    // requests of the other nodes are answered as usual.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kNodeWaitMs);
    std::optional<unsigned> number;
    while (!(number = findHidraw(phys)) && std::chrono::steady_clock::now() < until)
        processEvents(kNodePollMs);
    if (!number) {
        tell("error: " + what + ": no hidraw node appeared (is hid-generic loaded?)");
        return true;  // the device stays; it may still get its node
    }
    node.devPath = options_.devRoot + "/hidraw" + std::to_string(*number);
    tell("node " + what + " " + node.devPath);
    // For example "input 5b2e /dev/hidraw2#0", where 0 is the collection index that HidrawBackend
    // paths use.
    if (node.inputCollection >= 0)
        tell("input " + productHex(node.product) + " " + node.devPath + "#" +
             std::to_string(node.inputCollection));
    if (node.featureCollection >= 0)
        tell("feature " + productHex(node.product) + " " + node.devPath + "#" +
             std::to_string(node.featureCollection));
    return true;
}

// The kernel takes a hidraw node away only while no hidraw request is in flight on any node, and
// such a request may be waiting for this thread's answer. So each node is removed on a thread of
// its own while this one goes on answering the other nodes. A node's removal fails its own
// request in flight at once, as the pulled-out mouse's transfers fail.
void UhidMouse::remove(const std::vector<Node*>& nodes) {
    // left counts removers not yet done. This thread keeps answering the nodes still in until it
    // reaches 0; an empty list does nothing.
    std::vector<std::thread> removers;
    std::atomic<size_t> left = nodes.size();
    for (Node* node : nodes) {
        // Set before the thread starts, so processEvents stops polling this node and leaves its
        // requests to the kernel.
        node->going = true;
        // fd is copied, and left is safe to capture by reference because every thread is joined
        // before remove returns.
        removers.emplace_back([fd = node->fd, &left] {
            uhid_event event{};
            event.type = UHID_DESTROY;
            writeEvent(fd, event);
            --left;
        });
    }
    while (left > 0)
        processEvents(kNodePollMs);
    for (std::thread& remover : removers)
        remover.join();
    // Each handle is closed only after its UHID_DESTROY write has returned.
    for (Node* node : nodes) {
        ::close(node->fd);
        node->fd = -1;
        node->going = false;
        tell("gone " + productHex(node->product) + " " + node->name +
             (node->devPath.empty() ? "" : " " + node->devPath));
        node->devPath.clear();
    }
}

bool UhidMouse::plug(uint16_t product, std::string_view name) {
    bool known = false;
    bool ok = true;
    for (Node& node : nodes_) {
        // An empty name means every node of the product. An unknown product or name leaves known
        // false, so the call returns false.
        if (node.vendor != kVendor || node.product != product) continue;
        if (!name.empty() && node.name != name) continue;
        known = true;
        // create is called first, so every matching node is tried even after one fails.
        ok = create(node) && ok;
    }
    return known && ok;
}

void UhidMouse::unplug(uint16_t product) {
    std::vector<Node*> going;
    for (Node& node : nodes_) {
        if (node.vendor == kVendor && node.product == product && node.fd >= 0)
            going.push_back(&node);
    }
    remove(going);
    // The firmware forgets the product even when none of its nodes was in.
    firmware_.forget(product);
}

bool UhidMouse::isPlugged(uint16_t product) const {
    return std::any_of(nodes_.begin(), nodes_.end(), [&](const Node& n) {
        return n.vendor == kVendor && n.product == product && n.fd >= 0;
    });
}

bool UhidMouse::plugOtherMaker() {
    // The keyboard's node is added once; later calls only create that same node again.
    const auto other = std::find_if(nodes_.begin(), nodes_.end(),
                                    [](const Node& n) { return n.vendor == kOtherVendor; });
    if (other != nodes_.end()) return create(*other);
    Node node;
    node.vendor = kOtherVendor;
    node.product = kOtherProduct;
    node.name = "keyboard";
    const std::span<const uint8_t> descriptor = otherMakerDescriptor();
    node.descriptor.assign(descriptor.begin(), descriptor.end());
    nodes_.push_back(std::move(node));
    return create(nodes_.back());
}

void UhidMouse::unplugDuringCommand(uint8_t command) {
    // Stays armed until answerSet sees a set carrying this command, then fires once.
    unplugDuring_ = command;
    tell("armed: unplug during command " + hex2(command));
}

bool UhidMouse::pressButton(const std::function<bool(VirtualFirmware&)>& change) {
    std::optional<uint16_t> product;
    // The first product of kMouseProducts that has any node in receives the report.
    for (const uint16_t p : kMouseProducts) {
        if (!product && isPlugged(p)) product = p;
    }
    // With no product in, the change is not made at all; a value the firmware refuses also gives
    // false.
    if (!product || !change(firmware_)) return false;
    const VirtualFirmware::Report report = firmware_.changeReport();
    const auto input = std::find_if(nodes_.begin(), nodes_.end(), [&](const Node& n) {
        return n.vendor == kVendor && n.product == *product && n.inputCollection >= 0;
    });
    // The firmware has already changed, so the call still returns true though no report was sent.
    if (input == nodes_.end() || input->fd < 0) {
        tell("error: " + productHex(*product) +
             ": its input node is out; the change report is lost");
        return true;
    }
    uhid_event event{};
    event.type = UHID_INPUT2;
    event.u.input2.size = static_cast<uint16_t>(report.size());
    std::copy(report.begin(), report.end(), event.u.input2.data);
    if (!writeEvent(input->fd, event)) {
        tell("error: " + productHex(*product) +
             ": the kernel refused the input report: " + std::strerror(errno));
        return true;
    }
    // Traced only after the kernel took the report.
    writeTrace(ReportDirection::In, *product, report);
    return true;
}

bool UhidMouse::pressDpiButton(int level) {
    return pressButton([level](VirtualFirmware& f) { return f.setActiveLevel(level); });
}

bool UhidMouse::pressPollingButton(uint8_t code) {
    return pressButton([code](VirtualFirmware& f) { return f.setPollingCode(code); });
}

void UhidMouse::setBattery(uint8_t percent, uint8_t chargingState) {
    // Read, change and write back, so the other status fields keep their values.
    MouseStatus status = firmware_.status();
    status.battery = percent;
    status.charging = chargingState;
    firmware_.setStatus(status);
}

void UhidMouse::setSensorCode(uint8_t code) {
    MouseStatus status = firmware_.status();
    status.sensorCode = code;
    firmware_.setStatus(status);
}

// owners[k] is the node behind fds[k]; extraFd, when given, is always last. Nodes being removed
// are left out.
bool UhidMouse::processEvents(int timeoutMs, int extraFd) {
    std::vector<pollfd> fds;
    std::vector<size_t> owners;
    for (size_t i = 0; i < nodes_.size(); ++i) {
        if (nodes_[i].fd < 0 || nodes_[i].going) continue;
        fds.push_back({nodes_[i].fd, POLLIN, 0});
        owners.push_back(i);
    }
    if (extraFd >= 0) fds.push_back({extraFd, POLLIN, 0});
    const int ready = ::poll(fds.data(), fds.size(), timeoutMs);
    // A timeout or a poll error, EINTR included, handles nothing and returns false.
    if (ready <= 0) return false;
    for (size_t k = 0; k < owners.size(); ++k) {
        // A node handled earlier in this round may have unplugged this one.
        Node& node = nodes_[owners[k]];
        // The fd check skips a node whose handle was closed or removed by a handler earlier in
        // this round.
        if (fds[k].revents != 0 && node.fd == fds[k].fd) handleEvent(node);
    }
    return extraFd >= 0 && fds.back().revents != 0;
}

void UhidMouse::handleEvent(Node& node) {
    // At most 64 events per call, so one busy node cannot starve the others; poll reports the rest
    // again next round.
    for (int i = 0; i < 64 && node.fd >= 0; ++i) {
        uhid_event event{};
        const ssize_t n = ::read(node.fd, &event, sizeof event);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return;
        // End of file or a read error closes the handle and takes the node out, without a "gone"
        // notice.
        if (n <= 0) {
            tell("error: " + productHex(node.product) + " " + node.name +
                 ": the uhid handle failed: " + (n < 0 ? std::strerror(errno) : "end of file"));
            ::close(node.fd);
            node.fd = -1;
            return;
        }
        switch (event.type) {
            case UHID_GET_REPORT:
                answerGet(node, event.u.get_report.id, event.u.get_report.rnum,
                          event.u.get_report.rtype);
                break;
            case UHID_SET_REPORT: {
                const auto& set = event.u.set_report;
                // Clamped so a size larger than the event's buffer cannot read past it.
                const size_t size = std::min<size_t>(set.size, sizeof set.data);
                answerSet(node, set.id, set.rnum, set.rtype, {set.data, size});
                break;
            }
            default:  // start, stop, open, close, and output reports (keyboard lights)
                break;
        }
    }
}

void UhidMouse::answerGet(Node& node, uint32_t id, uint8_t reportNumber, uint8_t type) {
    uhid_event event{};
    event.type = UHID_GET_REPORT_REPLY;
    event.u.get_report_reply.id = id;
    // Only the feature report with the firmware's report id, on a node holding the feature
    // collection, is answered with data; any other get is a violation and fails with EIO.
    if (type != UHID_FEATURE_REPORT || reportNumber != VirtualFirmware::kFeatureReportId ||
        node.featureCollection < 0) {
        firmware_.addViolation(productHex(node.product) + " " + node.name + ": get of report " +
                               hex2(reportNumber) + " of type " + std::to_string(type));
        event.u.get_report_reply.err = EIO;
    } else {
        const VirtualFirmware::Report reply = firmware_.reply(node.product);
        event.u.get_report_reply.size = static_cast<uint16_t>(reply.size());
        std::copy(reply.begin(), reply.end(), event.u.get_report_reply.data);
        writeTrace(ReportDirection::Get, node.product, reply);
    }
    // Violations are told before the reply goes to the kernel.
    reportViolations();
    writeEvent(node.fd, event);
}

void UhidMouse::answerSet(Node& node, uint32_t id, uint8_t reportNumber, uint8_t type,
                          std::span<const uint8_t> data) {
    // Traced before any check, so rejected sets appear in the trace too; gets are traced only when
    // answered.
    writeTrace(ReportDirection::Set, node.product, data);
    bool ok = false;
    // Unlike gets, the report number is not checked here; the firmware judges the bytes.
    if (type != UHID_FEATURE_REPORT || node.featureCollection < 0) {
        firmware_.addViolation(productHex(node.product) + " " + node.name + ": set of report " +
                               hex2(reportNumber) + " of type " + std::to_string(type) +
                               " on a node without the configuration report");
    } else {
        ok = firmware_.receive(node.product, data);
    }
    reportViolations();
    // The command is taken from byte 2 of the set's data, so a set of three bytes or fewer never
    // fires.
    if (unplugDuring_ && data.size() > 2 && data[2] == *unplugDuring_) {
        tell("unplugging both products during command " + hex2(*unplugDuring_));
        // Disarmed first, so only one request triggers the unplug.
        unplugDuring_.reset();
        // Both products at once, this request left unanswered: its node's removal fails it.
        std::vector<Node*> going;
        for (Node& n : nodes_) {
            if (n.vendor == kVendor && n.fd >= 0) going.push_back(&n);
        }
        remove(going);
        for (const uint16_t product : kMouseProducts)
            firmware_.forget(product);
        // No reply is written; remove() has closed this node's handle, and the kernel fails the
        // waiting request when the node goes.
        return;
    }
    uhid_event event{};
    event.type = UHID_SET_REPORT_REPLY;
    event.u.set_report_reply.id = id;
    // A set the firmware refuses, or one on the wrong node, is answered with EIO.
    event.u.set_report_reply.err = ok ? 0 : EIO;
    writeEvent(node.fd, event);
}

}  // namespace vexmo::hid

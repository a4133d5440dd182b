/*
 * Simulates the mouse's products behind a HID backend: one VirtualMouseState, shared by the mouse
 * and every open device and guarded by a single mutex, holds each product's nodes with their
 * parsed interfaces, the firmware, the report log and the readers waiting for change reports.
 * enumerate and open build the same listing under the lock, and each VirtualDevice records its
 * product's generation when it is opened. unplug raises the generation and wakes the condition
 * variable, so every earlier device stops working, even after the product is plugged in again.
 * Button presses produce the firmware's change report and queue it for readers of the first
 * plugged product. Hotplug callbacks run after the lock is released.
 */
#include "device/hid/VirtualMouse.h"

#include <algorithm>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <deque>
#include <mutex>

#include "device/hid/MouseInterfaces.h"
#include "device/hid/ReportDescriptorParser.h"

namespace vexmo::hid {
namespace {

// kUnrelated also marks a product id that is not in kProducts.
constexpr int kUnrelated = -1;  // product index of padding interfaces

// The collections of one node as interfaces named "<prefix>#<collection>".
std::vector<InterfaceInfo> describeNode(std::span<const uint8_t> descriptor,
                                        const std::string& prefix, uint16_t vendor,
                                        uint16_t product) {
    std::vector<InterfaceInfo> interfaces;
    const ReportDescriptor parsed = ReportDescriptorParser::parse(descriptor);
    // Each collection becomes one interface, with its index appended after '#'. For example,
    // prefix "virtual/…/0" with three collections gives paths ending "0#0", "0#1" and "0#2".
    for (size_t c = 0; c < parsed.collections.size(); ++c) {
        interfaces.push_back(
            interfaceFor(parsed.collections[c], prefix + "#" + std::to_string(c), vendor, product));
    }
    return interfaces;
}

int productIndex(uint16_t product) {
    const auto* it =
        std::find(VirtualMouse::kProducts.begin(), VirtualMouse::kProducts.end(), product);
    // The position in kProducts: the second listed product gives 1, and any other id gives
    // kUnrelated.
    return it == VirtualMouse::kProducts.end()
               ? kUnrelated
               : static_cast<int>(it - VirtualMouse::kProducts.begin());
}

}  // namespace

struct VirtualMouseState {
    struct Node {
        std::string name;
        bool plugged = true;
        std::vector<InterfaceInfo> interfaces;
    };
    struct Product {
        uint16_t id = 0;
        uint64_t generation = 0;  // increases with every unplug; older devices are dead
        // The number of unrelated interfaces that listing puts just before this product's own.
        size_t padding = 0;
        std::vector<Node> nodes;

        // A product counts as plugged while any one node is, so plugging one node at a time makes
        // it appear partially present.
        bool plugged() const {
            return std::any_of(nodes.begin(), nodes.end(), [](const Node& n) { return n.plugged; });
        }
    };
    // The change reports waiting for one open device; product is the index into products, or
    // kUnrelated.
    struct Reader {
        int product = kUnrelated;
        std::deque<VirtualFirmware::Report> queue;
    };

    // Every node starts plugged. The node prefix uses the node's position, so the first node of a
    // product has paths "virtual/<hex>/0#<collection>".
    VirtualMouseState(const Clock& c, MouseConfig factory, VendorNodes layout)
        : clock(c), firmware(std::move(factory)) {
        for (size_t i = 0; i < products.size(); ++i) {
            Product& product = products[i];
            product.id = VirtualMouse::kProducts[i];
            const std::string prefix = "virtual/" + productHex(product.id) + "/";
            for (const MouseNode& node : mouseNodes(product.id, layout)) {
                product.nodes.push_back(
                    {std::string(node.name), true,
                     describeNode(node.descriptor, prefix + std::to_string(product.nodes.size()),
                                  VirtualMouse::kVendor, product.id)});
            }
        }
        // Only the first collection of the other maker's descriptor is kept; its path, "#0" from
        // the empty prefix, is replaced for each padding entry in listing.
        other = describeNode(otherMakerDescriptor(), "", kOtherVendor, kOtherProduct).front();
    }

    // Caller holds the mutex.
    std::vector<std::pair<InterfaceInfo, int>> listing() const {
        // The order is, for each product in turn, its padding and then its plugged nodes'
        // interfaces. Each interface is paired with its product index so that open can hand that
        // index to the device. Unplugged nodes are left out, so their paths can neither be listed
        // nor opened.
        std::vector<std::pair<InterfaceInfo, int>> list;
        for (size_t p = 0; p < products.size(); ++p) {
            for (size_t i = 0; i < products[p].padding; ++i) {
                InterfaceInfo info = other;
                // The padding paths differ by product and by counter, for example
                // ".../other-<hex>/0", ".../other-<hex>/1", so open finds each one separately.
                info.path = "virtual/other-" + productHex(products[p].id) + "/" + std::to_string(i);
                list.emplace_back(std::move(info), kUnrelated);
            }
            for (const Node& node : products[p].nodes) {
                if (!node.plugged) continue;
                for (const InterfaceInfo& info : node.interfaces)
                    list.emplace_back(info, static_cast<int>(p));
            }
        }
        return list;
    }

    // Whether the node of the interface at path carries the change report: every device open
    // on such a node gets it, whichever of the node's collections it was opened as.
    bool carriesChangeReport(int product, const std::string& path) const {
        // The node is found by whether its interfaces include the path. The answer is whether any
        // interface of that node has a kReportLength input report. A path found in no node gives
        // false.
        for (const Node& node : products[product].nodes) {
            const auto& list = node.interfaces;
            if (std::none_of(list.begin(), list.end(),
                             [&](const InterfaceInfo& i) { return i.path == path; }))
                continue;
            return std::any_of(list.begin(), list.end(), [](const InterfaceInfo& i) {
                return i.inputReportLength == VirtualFirmware::kReportLength;
            });
        }
        return false;
    }

    void record(uint16_t product, ReportDirection direction, std::span<const uint8_t> bytes) {
        log.push_back({clock.nowMs(), product, direction, {bytes.begin(), bytes.end()}});
    }

    const Clock& clock;
    // The mutex guards every field below it, and also the Reader of each open device.
    std::mutex mutex;
    std::condition_variable wake;
    VirtualFirmware firmware;
    std::vector<VirtualMouse::LogEntry> log;
    std::array<Product, 2> products;
    InterfaceInfo other;           // the padding interfaces, but for their paths
    // These are raw pointers into the open devices. Each device adds itself in its constructor
    // while open holds the lock, and removes itself in its destructor, so pressButton never
    // reaches a freed reader.
    std::vector<Reader*> readers;  // open devices of nodes that carry the change report
    VirtualMouse::HotplugCallback callback;
    // Set when the VirtualMouse is destroyed. Devices keep the state alive through the shared
    // pointer and check this flag instead.
    bool destroyed = false;
};

namespace {

class VirtualDevice final : public Device {
public:
    // This runs only from open, which holds the mutex, so readers can be changed here without
    // locking. Devices on padding interfaces get no generation and never receive change reports.
    VirtualDevice(std::shared_ptr<VirtualMouseState> state, InterfaceInfo info, int product)
        : state_(std::move(state)), info_(std::move(info)) {
        reader_.product = product;
        if (product != kUnrelated) generation_ = state_->products[product].generation;
        if (product != kUnrelated && state_->carriesChangeReport(product, info_.path))
            state_->readers.push_back(&reader_);
    }

    // The lock is needed because pressButton walks readers under it from other threads.
    ~VirtualDevice() override {
        std::lock_guard lock(state_->mutex);
        std::erase(state_->readers, &reader_);
    }

    const InterfaceInfo& info() const override { return info_; }

    // Only reports the firmware accepts are logged; a rejected report leaves the log unchanged.
    bool setFeature(std::span<const uint8_t> report) override {
        std::lock_guard lock(state_->mutex);
        if (!usableForFeatures("set")) return false;
        if (!state_->firmware.receive(info_.product, report)) return false;
        state_->record(info_.product, ReportDirection::Set, report);
        return true;
    }

    bool getFeature(std::span<uint8_t> report) override {
        std::lock_guard lock(state_->mutex);
        if (!usableForFeatures("get")) return false;
        // A get must use exactly the report length and the feature report id in byte 0. Anything
        // else is recorded as a violation; an empty span records id 0.
        if (report.size() != VirtualFirmware::kReportLength ||
            report[0] != VirtualFirmware::kFeatureReportId) {
            misuse("get of feature report 0x%02x with %zu bytes", report.empty() ? 0 : report[0],
                   report.size());
            return false;
        }
        // The size check above guarantees that the reply fills the whole buffer.
        const VirtualFirmware::Report reply = state_->firmware.reply(info_.product);
        std::copy(reply.begin(), reply.end(), report.begin());
        state_->record(info_.product, ReportDirection::Get, report);
        return true;
    }

    // An interface without the change report blocks like any other until its product goes: a
    // hidraw node that never sends a report keeps its reader waiting.
    int readInput(std::span<uint8_t> buffer) override {
        // An empty buffer fails at once instead of waiting for a report it could not hold.
        if (buffer.empty()) return -1;
        std::unique_lock lock(state_->mutex);
        // The wait ends on interrupt, on the product going away (unplug or the mouse's
        // destruction, both of which notify), or when pressButton queues a report.
        state_->wake.wait(lock, [&] { return interrupted_ || !alive() || !reader_.queue.empty(); });
        if (interrupted_ || !alive()) return -1;
        const VirtualFirmware::Report report = reader_.queue.front();
        reader_.queue.pop_front();
        // A short buffer gets only the report's first bytes; the rest is dropped with it. For
        // example, a 16-byte buffer receives 16 bytes, and the remaining ones are lost.
        const size_t n = std::min(buffer.size(), report.size());
        std::copy_n(report.begin(), n, buffer.begin());
        return static_cast<int>(n);
    }

    // interrupted_ is never cleared, so every later read also returns -1 at once.
    void interrupt() override {
        std::lock_guard lock(state_->mutex);
        interrupted_ = true;
        state_->wake.notify_all();
    }

private:
    // Caller holds the mutex.
    bool alive() const {
        if (state_->destroyed) return false;
        if (reader_.product == kUnrelated) return true;
        const VirtualMouseState::Product& p = state_->products[reader_.product];
        // After unplug and plug, the product is plugged again but its generation has moved on, so
        // a device opened before the unplug stays dead.
        return p.plugged() && p.generation == generation_;
    }

    // The formatted text is cut to 127 characters and recorded as a firmware violation prefixed
    // with the interface path.
    [[gnu::format(printf, 2, 3)]] void misuse(const char* format, ...) {
        char text[128];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        state_->firmware.addViolation(info_.path + ": " + text);
    }

    // Caller holds the mutex.
    bool usableForFeatures(const char* what) {
        if (!alive()) return false;
        // A padding interface, or a mouse interface without a feature report, is misuse and is
        // recorded, unlike a dead product, which just fails.
        if (reader_.product == kUnrelated || info_.featureReportLength == 0) {
            misuse("feature %s on an interface without the configuration report", what);
            return false;
        }
        return true;
    }

    std::shared_ptr<VirtualMouseState> state_;
    InterfaceInfo info_;
    uint64_t generation_ = 0;
    bool interrupted_ = false;
    VirtualMouseState::Reader reader_;
};

}  // namespace

VirtualMouse::VirtualMouse(const Clock& clock, MouseConfig factory, VendorNodes layout)
    : state_(std::make_shared<VirtualMouseState>(clock, std::move(factory), layout)) {}

// Waking all waiters makes every blocked readInput return -1, because alive() is now false for
// every device.
VirtualMouse::~VirtualMouse() {
    std::lock_guard lock(state_->mutex);
    state_->destroyed = true;
    state_->wake.notify_all();
}

std::vector<InterfaceInfo> VirtualMouse::enumerate() {
    std::lock_guard lock(state_->mutex);
    std::vector<InterfaceInfo> interfaces;
    for (auto& [info, product] : state_->listing())
        interfaces.push_back(std::move(info));
    return interfaces;
}

// The device is built while the lock is held, as its constructor requires. nullptr means no listed
// path matches, which includes the nodes that are not plugged.
std::unique_ptr<Device> VirtualMouse::open(const std::string& path) {
    std::lock_guard lock(state_->mutex);
    for (auto& [info, product] : state_->listing()) {
        if (info.path == path)
            return std::make_unique<VirtualDevice>(state_, std::move(info), product);
    }
    return nullptr;
}

// Unknown products are ignored. The new count affects only later enumerate and open calls.
void VirtualMouse::setPadding(uint16_t product, size_t count) {
    const int p = productIndex(product);
    if (p == kUnrelated) return;
    std::lock_guard lock(state_->mutex);
    state_->products[p].padding = count;
}

bool VirtualMouse::plug(uint16_t product, std::string_view node) {
    const int p = productIndex(product);
    if (p == kUnrelated) return false;
    HotplugCallback callback;
    {
        std::lock_guard lock(state_->mutex);
        bool changed = false;
        // An empty node name means every node, and that always counts as known. With a name, the
        // product must have a node of that name, or the call returns false, for example "plug 5b2e
        // x" with no node named x.
        bool known = node.empty();
        for (VirtualMouseState::Node& n : state_->products[p].nodes) {
            if (!node.empty() && n.name != node) continue;
            known = true;
            changed = changed || !n.plugged;
            n.plugged = true;
        }
        if (!known) return false;
        // A plug that changes nothing succeeds without calling the callback. Plugging never
        // changes the generation; only unplug does.
        if (!changed) return true;
        // The callback is copied under the lock and called after it is released. Calling it under
        // the lock would deadlock if it called back into the mouse, because the std::mutex is not
        // recursive.
        callback = state_->callback;
    }
    if (callback) callback(product, true);
    return true;
}

void VirtualMouse::plug(uint16_t product) {
    plug(product, {});
}

// Unplug always removes every node together. A product that is already fully unplugged is left
// alone, with no generation change and no callback.
void VirtualMouse::unplug(uint16_t product) {
    const int p = productIndex(product);
    if (p == kUnrelated) return;
    HotplugCallback callback;
    {
        std::lock_guard lock(state_->mutex);
        VirtualMouseState::Product& entry = state_->products[p];
        if (!entry.plugged()) return;
        for (VirtualMouseState::Node& n : entry.nodes)
            n.plugged = false;
        ++entry.generation;
        // The firmware is told to forget the product, and every waiting reader is woken so that it
        // sees its device is dead.
        state_->firmware.forget(product);
        state_->wake.notify_all();
        callback = state_->callback;
    }
    if (callback) callback(product, false);
}

bool VirtualMouse::isPlugged(uint16_t product) const {
    const int p = productIndex(product);
    if (p == kUnrelated) return false;
    std::lock_guard lock(state_->mutex);
    return state_->products[p].plugged();
}

void VirtualMouse::setHotplugCallback(HotplugCallback callback) {
    std::lock_guard lock(state_->mutex);
    state_->callback = std::move(callback);
}

// The first plugged product in kProducts order receives the change report, so the second product
// gets it only while the first is unplugged. If the firmware rejects the change, nothing is logged
// or queued and the result is false.
bool VirtualMouse::pressButton(const std::function<bool(VirtualFirmware&)>& change) {
    std::lock_guard lock(state_->mutex);
    const auto plugged = std::find_if(state_->products.begin(), state_->products.end(),
                                      [](const auto& p) { return p.plugged(); });
    if (plugged == state_->products.end() || !change(state_->firmware)) return false;
    const int index = static_cast<int>(plugged - state_->products.begin());
    const VirtualFirmware::Report report = state_->firmware.changeReport();
    state_->record(plugged->id, ReportDirection::In, report);
    // Only devices on a node that carries the change report are in readers, and only those of the
    // chosen product get a copy.
    for (VirtualMouseState::Reader* reader : state_->readers) {
        if (reader->product == index) reader->queue.push_back(report);
    }
    state_->wake.notify_all();
    return true;
}

bool VirtualMouse::pressDpiButton(int level) {
    return pressButton([level](VirtualFirmware& f) { return f.setActiveLevel(level); });
}

bool VirtualMouse::pressPollingButton(uint8_t code) {
    return pressButton([code](VirtualFirmware& f) { return f.setPollingCode(code); });
}

void VirtualMouse::setBattery(uint8_t percent, uint8_t chargingState) {
    std::lock_guard lock(state_->mutex);
    // Reading the current status first keeps its other fields unchanged.
    MouseStatus status = state_->firmware.status();
    status.battery = percent;
    status.charging = chargingState;
    state_->firmware.setStatus(status);
}

void VirtualMouse::setSensorCode(uint8_t code) {
    std::lock_guard lock(state_->mutex);
    MouseStatus status = state_->firmware.status();
    status.sensorCode = code;
    state_->firmware.setStatus(status);
}

MouseConfig VirtualMouse::config() const {
    std::lock_guard lock(state_->mutex);
    return state_->firmware.config();
}

void VirtualMouse::setConfig(const MouseConfig& config) {
    std::lock_guard lock(state_->mutex);
    state_->firmware.setConfig(config);
}

MouseStatus VirtualMouse::status() const {
    std::lock_guard lock(state_->mutex);
    return state_->firmware.status();
}

// The caller gets a copy, so later reports do not change it.
std::vector<VirtualMouse::LogEntry> VirtualMouse::log() const {
    std::lock_guard lock(state_->mutex);
    return state_->log;
}

void VirtualMouse::clearLog() {
    std::lock_guard lock(state_->mutex);
    state_->log.clear();
}

std::vector<std::string> VirtualMouse::violations() const {
    std::lock_guard lock(state_->mutex);
    return state_->firmware.violations();
}

void VirtualMouse::clearViolations() {
    std::lock_guard lock(state_->mutex);
    state_->firmware.clearViolations();
}

}  // namespace vexmo::hid

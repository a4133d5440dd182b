// The simulated mouse: both products with their HID interfaces, the firmware behind them, plug
// and unplug, the mouse's own DPI and polling buttons, and a log of every report exchanged.
// Thread-safe: reader threads may block in readInput while another thread sends.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "device/DeviceIds.h"
#include "device/hid/ControllableMouse.h"
#include "device/hid/HidBackend.h"
#include "device/hid/MouseInterfaces.h"
#include "device/hid/ReportTrace.h"
#include "device/hid/VirtualFirmware.h"

namespace vexmo::hid {

struct VirtualMouseState;

class VirtualMouse final : public HidBackend, public ControllableMouse {
public:
    static constexpr uint16_t kVendor = kMouseVendor;
    static constexpr std::array<uint16_t, kProductCount> kProducts = kMouseProducts;

    struct LogEntry {
        int64_t timeMs = 0;
        uint16_t product = 0;
        ReportDirection direction = ReportDirection::Set;
        std::vector<uint8_t> bytes;

        std::string line() const { return formatTraceLine(timeMs, direction, product, bytes); }
    };
    // Called after a product was plugged in (true) or unplugged (false), on the thread that did it.
    using HotplugCallback = std::function<void(uint16_t product, bool arrived)>;

    // Both products start plugged in, holding the factory configuration. The log takes its
    // times from the clock. layout: whether product 0x5B2E has its input and feature
    // collections in one node or in two.
    explicit VirtualMouse(const Clock& clock, MouseConfig factory = MouseConfig::factory(),
                          VendorNodes layout = VendorNodes::Shared);
    ~VirtualMouse() override;
    VirtualMouse(const VirtualMouse&) = delete;
    VirtualMouse& operator=(const VirtualMouse&) = delete;

    // Per product: its padding, then the interfaces of its plugged-in nodes (mouseNodes): a
    // mouse, a keyboard, a consumer-control and a system-control collection, the 33-byte input
    // collection and the 33-byte feature collection (product 0x5B2F lists the feature collection
    // first). Paths are "virtual/<product>/<node>#<collection>".
    std::vector<InterfaceInfo> enumerate() override;
    std::unique_ptr<Device> open(const std::string& path) override;

    // Unrelated interfaces listed just before the product's own, to move these in the list.
    void setPadding(uint16_t product, size_t count);

    // Unplugging fails every device opened on the product (a blocked read returns -1); after
    // plugging in again the product must be opened anew. Plugging in one node after another
    // shows the product as the kernel does while a device's interfaces arrive.
    bool plug(uint16_t product, std::string_view node) override;
    void plug(uint16_t product);  // every node
    void unplug(uint16_t product) override;
    // Whether any node of the product is plugged in.
    bool isPlugged(uint16_t product) const;
    void setHotplugCallback(HotplugCallback callback);

    // The mouse's own buttons announce their change on product 0x5B2E's input node, or 0x5B2F's
    // when 0x5B2E is unplugged. As with hidraw, every device open on that node gets it,
    // whichever of the node's collections it was opened as.
    bool pressDpiButton(int level) override;
    bool pressPollingButton(uint8_t code) override;
    void setBattery(uint8_t percent, uint8_t chargingState) override;
    void setSensorCode(uint8_t code) override;

    MouseConfig config() const;
    void setConfig(const MouseConfig& config);
    MouseStatus status() const;
    std::vector<LogEntry> log() const;
    void clearLog();
    // Every report that broke the protocol, and every misuse of an interface.
    std::vector<std::string> violations() const;
    void clearViolations();

private:
    bool pressButton(const std::function<bool(VirtualFirmware&)>& change);

    // Shared with the open devices, which may outlive the mouse.
    std::shared_ptr<VirtualMouseState> state_;
};

}  // namespace vexmo::hid

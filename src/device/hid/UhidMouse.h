// The mouse through the kernel's uhid driver: each HID node of both products (mouseNodes) becomes
// a uhid device, so that hidraw, udev and the unchanged program meet it as they meet the mouse.
// The virtual firmware answers the kernel's feature report requests, the mouse's own changes go
// out as input reports, and every report is written as a trace line. Single-threaded: the owner
// calls processEvents() whenever it waits.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Clock.h"
#include "device/DeviceIds.h"
#include "device/hid/ControllableMouse.h"
#include "device/hid/MouseInterfaces.h"
#include "device/hid/ReportTrace.h"
#include "device/hid/VirtualFirmware.h"

namespace vexmo::hid {

class UhidMouse final : public ControllableMouse {
public:
    struct Options {
        VendorNodes layout = VendorNodes::Shared;
        // A fresh uhid handle for each node; empty: /dev/uhid is opened.
        std::function<int()> openUhid;
        // Where a created node is looked up (<sysfsRoot>/class/hidraw, by its physical path) and
        // how it is named (<devRoot>/hidrawN). With an empty sysfsRoot plug() does not wait for
        // the kernel's node and names none.
        std::string sysfsRoot = "/sys";
        std::string devRoot = "/dev";
        // Every report received or sent, as a trace line.
        std::function<void(const std::string&)> trace;
        // Nodes as they come and go, and every fault (the firmware's, the kernel's, misuse):
        //   "node 5b2e vendor /dev/hidraw2", "input 5b2e /dev/hidraw2#0",
        //   "feature 5b2e /dev/hidraw2#1", "gone 5b2e vendor /dev/hidraw2",
        //   "violation: …", "error: …".
        std::function<void(const std::string&)> notice;
    };

    static constexpr uint16_t kVendor = kMouseVendor;
    static constexpr int kNodeWaitMs = 5000;

    UhidMouse(Options options, const Clock& clock);
    ~UhidMouse() override;  // every device goes
    UhidMouse(const UhidMouse&) = delete;
    UhidMouse& operator=(const UhidMouse&) = delete;

    // Each node is created and, with a sysfs root, waited for until its hidraw node exists.
    bool plug(uint16_t product, std::string_view node) override;
    void unplug(uint16_t product) override;
    // The change report goes out on the input node of product 0x5B2E, or of 0x5B2F when 0x5B2E
    // has no node in; it is lost when that product's input node is out.
    bool pressDpiButton(int level) override;
    bool pressPollingButton(uint8_t code) override;
    void setBattery(uint8_t percent, uint8_t chargingState) override;
    void setSensorCode(uint8_t code) override;

    // A keyboard of another maker (kOtherVendor), beside the mouse for as long as it runs.
    bool plugOtherMaker();
    // The next feature report carrying this command is not answered: both products are
    // unplugged while the kernel waits for the answer, as when the mouse is pulled out during
    // an upload.
    void unplugDuringCommand(uint8_t command);

    // Waits up to timeoutMs (-1: for good) for a device event or for extraFd to become
    // readable, handles every device event that waits and returns whether extraFd is readable.
    bool processEvents(int timeoutMs, int extraFd = -1);

    const VirtualFirmware& firmware() const { return firmware_; }
    // Whether any node of the product is in.
    bool isPlugged(uint16_t product) const;

private:
    struct Node {
        uint16_t vendor = kVendor;
        uint16_t product = 0;
        std::string name;
        std::vector<uint8_t> descriptor;
        int inputCollection = -1;    // of the 33-byte input report 5
        int featureCollection = -1;  // of the 33-byte feature report 0x0C
        int fd = -1;                 // the uhid handle while the node is in
        std::string devPath;         // the hidraw node once found
        bool going = false;          // being removed: its requests are left to the kernel
    };

    bool create(Node& node);
    // Removes the nodes, each on a thread of its own, while this thread answers the others.
    void remove(const std::vector<Node*>& nodes);
    std::optional<unsigned> findHidraw(const std::string& phys) const;
    std::string physOf(const Node& node) const;
    void handleEvent(Node& node);
    void answerGet(Node& node, uint32_t id, uint8_t reportNumber, uint8_t type);
    void answerSet(Node& node, uint32_t id, uint8_t reportNumber, uint8_t type,
                   std::span<const uint8_t> data);
    bool pressButton(const std::function<bool(VirtualFirmware&)>& change);
    void tell(const std::string& text) const;
    void writeTrace(ReportDirection direction, uint16_t product,
                    std::span<const uint8_t> bytes) const;
    void reportViolations();

    Options options_;
    const Clock& clock_;
    VirtualFirmware firmware_;
    std::vector<Node> nodes_;
    size_t violationsTold_ = 0;
    std::optional<uint8_t> unplugDuring_;
};

}  // namespace vexmo::hid

// What the demo control's commands act on: the simulated mouse, or the uhid mouse that presents
// the same mouse through the kernel.
#pragma once

#include <cstdint>
#include <string_view>

namespace vexmo::hid {

class ControllableMouse {
public:
    virtual ~ControllableMouse() = default;

    // The mouse's own buttons: the new DPI level (from 1, an enabled one) or polling code (1, 2,
    // 4 or 8) is stored and announced with input report 5. False when the value is impossible or
    // nothing is plugged in.
    virtual bool pressDpiButton(int level) = 0;
    virtual bool pressPollingButton(uint8_t code) = 0;
    // Plugs in the product's nodes that are out, or only the named one. False for an unknown
    // product or node, or when the node could not be created.
    virtual bool plug(uint16_t product, std::string_view node) = 0;
    // Every node of the product goes; unknown products are ignored.
    virtual void unplug(uint16_t product) = 0;
    // Values the status reply carries.
    virtual void setBattery(uint8_t percent, uint8_t chargingState) = 0;
    virtual void setSensorCode(uint8_t code) = 0;
};

}  // namespace vexmo::hid

// The HID nodes each product of the mouse presents, with their report descriptors: what the
// simulated mouse lists and what the uhid mouse creates in the kernel, from one table.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vexmo::hid {

// One HID node (one USB interface of the mouse): its name and its report descriptor.
struct MouseNode {
    std::string_view name;
    std::span<const uint8_t> descriptor;
};

// Where product 0x5B2E keeps its 33-byte input report 5 and feature report 0x0C.
enum class VendorNodes {
    Shared,    // two top-level collections of one node, "vendor"
    Separate,  // a node each, "input" then "feature", as separate USB interfaces give them
};

// The nodes of product 0x5B2E or 0x5B2F in the order the mouse presents them: "mouse" (report
// 1), "keys" (keyboard, consumer and system control) and the vendor node or nodes. Product
// 0x5B2F always shares one vendor node, with its feature collection first. Empty for another
// product.
std::vector<MouseNode> mouseNodes(uint16_t product, VendorNodes layout = VendorNodes::Shared);

// A product or vendor number as the nodes and notices name it: four lower-case hex digits.
std::string productHex(uint16_t id);

// A boot keyboard of another maker, which sits beside the mouse in the listings.
constexpr uint16_t kOtherVendor = 0x1234;
constexpr uint16_t kOtherProduct = 0x5678;
std::span<const uint8_t> otherMakerDescriptor();

}  // namespace vexmo::hid

// Demo control of the simulated mouse or the uhid mouse: one command a line ("dpi-button 3",
// "polling-button 4", "unplug 5b2e", "plug 5b2f", "plug 5b2e feature" for one node, "battery 37
// 2", "sensor 60"; codes and products in hex).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/hid/ControllableMouse.h"

namespace vexmo::hid {

// The blank-separated words of a command line.
std::vector<std::string_view> words(std::string_view line);
// The whole word as a number in base 10 or 16 (hex may carry "0x"), within 0..max.
std::optional<unsigned> number(std::string_view word, int base, unsigned max);

class VirtualMouseControl {
public:
    explicit VirtualMouseControl(ControllableMouse& mouse) : mouse_(mouse) {}

    // Runs one line; blank lines and lines starting with '#' do nothing. Returns an empty text
    // on success, else what is wrong with the line.
    std::string apply(std::string_view line);

private:
    ControllableMouse& mouse_;
};

}  // namespace vexmo::hid

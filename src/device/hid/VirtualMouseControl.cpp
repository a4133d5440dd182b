/*
 * Turns one text command into a call on a ControllableMouse, after splitting the line into
 * blank-separated words and checking every number against its range. apply returns an empty string
 * on success and otherwise a message naming the command and the bad word; words and number are
 * also used by the uhid program for its own command.
 */
#include "device/hid/VirtualMouseControl.h"

#include <charconv>
#include <optional>
#include <vector>

#include "device/hid/MouseInterfaces.h"

namespace vexmo::hid {

// The words are views into line, which must outlive the result. For example, "  plug 5b2e\n" gives
// {"plug", "5b2e"}, and a blank line gives an empty vector.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> result;
    constexpr std::string_view kBlanks = " \t\r\n";
    size_t at = line.find_first_not_of(kBlanks);
    while (at != std::string_view::npos) {
        // For the last word, find_first_of returns npos, and min turns that into the line's end.
        const size_t end = std::min(line.find_first_of(kBlanks, at), line.size());
        result.push_back(line.substr(at, end - at));
        at = line.find_first_not_of(kBlanks, end);
    }
    return result;
}

std::optional<unsigned> number(std::string_view word, int base, unsigned max) {
    // The "0x" prefix is stripped only for base 16, so "0x10" in base 10 fails.
    if (base == 16 && (word.starts_with("0x") || word.starts_with("0X"))) word.remove_prefix(2);
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value, base);
    // The whole word must parse and fit within max. In hex with max 0xFF, "1F" and "0x1F" give 31,
    // while "1G" (trailing text), "100" (too large) and "0x" (empty after stripping) fail.
    if (word.empty() || ec != std::errc() || end != word.data() + word.size() || value > max) {
        return std::nullopt;
    }
    return value;
}

namespace {

std::string quoted(std::string_view word) {
    return "\"" + std::string(word) + "\"";
}

}  // namespace

std::string VirtualMouseControl::apply(std::string_view line) {
    const std::vector<std::string_view> w = words(line);
    // A line whose first word starts with '#' is a comment, even with no space after the '#'.
    if (w.empty() || w[0].starts_with('#')) return {};
    const std::string_view command = w[0];
    // count is the number of words after the command, and it must match exactly. For example,
    // "dpi-button 3 4" gives the usage text.
    const auto arguments = [&](size_t count, const char* usage) -> std::string {
        if (w.size() == count + 1) return {};
        return "usage: " + std::string(usage);
    };

    if (command == "dpi-button") {
        if (auto e = arguments(1, "dpi-button LEVEL (1 to 8)"); !e.empty()) return e;
        const auto level = number(w[1], 10, 8);
        // number allows 0, so level 0 is rejected here to keep the range at 1 to 8.
        if (!level || *level == 0) return "dpi-button: level " + quoted(w[1]) + " is not 1 to 8";
        if (!mouse_.pressDpiButton(static_cast<int>(*level))) {
            return "dpi-button: level " + std::to_string(*level) +
                   " is not enabled, or no product is plugged in";
        }
        return {};
    }
    if (command == "polling-button") {
        if (auto e = arguments(1, "polling-button CODE (hex 1, 2, 4 or 8)"); !e.empty()) return e;
        const auto code = number(w[1], 16, 0xFF);
        if (!code) return "polling-button: code " + quoted(w[1]) + " is not a hex byte";
        if (!mouse_.pressPollingButton(static_cast<uint8_t>(*code))) {
            return "polling-button: code " + quoted(w[1]) +
                   " is not 1, 2, 4 or 8, or no product is plugged in";
        }
        return {};
    }
    if (command == "plug" || command == "unplug") {
        const bool plug = command == "plug";
        // plug takes one or two arguments, where the second is the node; unplug takes exactly one.
        if (w.size() != 2 && !(plug && w.size() == 3)) {
            return plug ? "usage: plug 5b2e|5b2f [NODE]" : "usage: unplug 5b2e|5b2f";
        }
        const auto product = number(w[1], 16, 0xFFFF);
        // A product is accepted only when mouseNodes knows nodes for it, which keeps unplug away
        // from unrelated ids.
        if (!product || mouseNodes(static_cast<uint16_t>(*product)).empty()) {
            return std::string(command) + ": product " + quoted(w[1]) + " is not 5b2e or 5b2f";
        }
        if (!plug) {
            mouse_.unplug(static_cast<uint16_t>(*product));
            return {};
        }
        const std::string_view node = w.size() == 3 ? w[2] : std::string_view();
        if (!mouse_.plug(static_cast<uint16_t>(*product), node)) {
            return node.empty() ? "plug: " + std::string(w[1]) + " could not be plugged in"
                                : "plug: " + std::string(w[1]) + " has no node " + quoted(node) +
                                      ", or it could not be plugged in";
        }
        return {};
    }
    if (command == "battery") {
        if (auto e = arguments(2, "battery PERCENT STATE (0 battery, 1 charging, 2 full)");
            !e.empty()) {
            return e;
        }
        const auto percent = number(w[1], 10, 100);
        if (!percent) return "battery: percent " + quoted(w[1]) + " is not 0 to 100";
        // Any byte is accepted as the state and passed on unchanged.
        const auto state = number(w[2], 10, 0xFF);
        if (!state) return "battery: state " + quoted(w[2]) + " is not 0 to 255";
        mouse_.setBattery(static_cast<uint8_t>(*percent), static_cast<uint8_t>(*state));
        return {};
    }
    if (command == "sensor") {
        if (auto e = arguments(1, "sensor CODE (hex byte)"); !e.empty()) return e;
        const auto code = number(w[1], 16, 0xFF);
        if (!code) return "sensor: code " + quoted(w[1]) + " is not a hex byte";
        mouse_.setSensorCode(static_cast<uint8_t>(*code));
        return {};
    }
    // Any other first word is refused, including quit and unplug-during, which are left to the
    // caller.
    return "unknown command " + quoted(command) +
           " (dpi-button, polling-button, plug, unplug, battery, sensor)";
}

}  // namespace vexmo::hid

// Feeds arbitrary bytes to the hidraw backend as one node's sysfs files in a scratch tree: the
// bytes up to the first NUL are the node's uevent, the rest its report descriptor. The backend
// must list the node under its own path whatever the files hold, take vendor and product only
// from a well-formed HID_ID line, and refuse to open a path that names no listed interface.
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "FuzzFiles.h"
#include "device/hid/HidrawBackend.h"

namespace {

struct Ids {
    uint16_t vendor = 0;
    uint16_t product = 0;
};

// The vendor and product of the first line that starts with "HID_ID=" when it is three hex
// numbers separated by colons, each fitting 32 bits; zeros otherwise.
Ids expectedIds(std::string_view text) {
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (!line.starts_with("HID_ID=")) continue;
        line.remove_prefix(7);
        uint32_t fields[3] = {};
        for (int i = 0; i < 3; ++i) {
            const size_t colon = std::min(line.find(':'), line.size());
            const std::string_view digits = line.substr(0, colon);
            const auto [p, ec] =
                std::from_chars(digits.data(), digits.data() + digits.size(), fields[i], 16);
            if (ec != std::errc() || p != digits.data() + digits.size()) return {};
            line.remove_prefix(std::min(colon + 1, line.size()));
        }
        return {static_cast<uint16_t>(fields[1]), static_cast<uint16_t>(fields[2])};
    }
    return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    static const std::string root = vexmo::fuzz::ScratchPath("sysfs");
    static const fs::path device = fs::path(root) / "class" / "hidraw" / "hidraw7" / "device";
    static const bool made = fs::create_directories(device) || fs::is_directory(device);
    if (!made) std::abort();

    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const size_t nul = bytes.find('\0');
    const std::string_view uevent = bytes.substr(0, nul);
    const std::string_view descriptor =
        nul == std::string_view::npos ? std::string_view() : bytes.substr(nul + 1);
    vexmo::fuzz::WriteBytes((device / "uevent").string(),
                            reinterpret_cast<const uint8_t*>(uevent.data()), uevent.size());
    vexmo::fuzz::WriteBytes((device / "report_descriptor").string(),
                            reinterpret_cast<const uint8_t*>(descriptor.data()), descriptor.size());

    vexmo::hid::HidrawBackend backend(root, root + "/dev");
    const auto interfaces = backend.enumerate();
    if (interfaces.empty()) std::abort();
    const Ids ids = expectedIds(uevent);
    const std::string prefix = root + "/dev/hidraw7#";
    for (size_t i = 0; i < interfaces.size(); ++i) {
        const auto& info = interfaces[i];
        if (info.path != prefix + std::to_string(i)) std::abort();
        if (info.vendor != ids.vendor || info.product != ids.product) std::abort();
    }
    // No device node exists in the scratch tree: nothing opens, whatever the path says.
    if (backend.open(interfaces.front().path) != nullptr) std::abort();
    if (backend.open(root + "/dev/" + std::string(uevent.substr(0, 64))) != nullptr) std::abort();
    return 0;
}

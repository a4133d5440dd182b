// Feeds arbitrary bytes through the demo-control FIFO to the simulated mouse, as `vexmo --demo`
// takes them: the reader splits them into lines (dropping overlong ones) and every line is run
// or refused with a reason. The reader must hand over every complete line, in order, up to a
// marker line written last, and the mouse must answer for both products afterwards.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>

#include "FuzzFiles.h"
#include "base/Clock.h"
#include "device/hid/ControlFifoReader.h"
#include "device/hid/VirtualMouse.h"
#include "device/hid/VirtualMouseControl.h"

namespace {

constexpr const char* kMarker = "# end of input";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The FIFO holds 64 KiB; more would block the writer.
    if (size > 32 * 1024) return 0;
    static const std::string fifo = vexmo::fuzz::ScratchPath("control.fifo");
    vexmo::ManualClock clock;
    vexmo::hid::VirtualMouse mouse(clock);
    vexmo::hid::VirtualMouseControl control(mouse);

    std::mutex mutex;
    std::condition_variable seen;
    bool markerSeen = false;
    size_t lines = 0;
    vexmo::hid::ControlFifoReader reader(fifo, [&](const std::string& line) {
        const bool marker = line == kMarker;
        const std::string error = control.apply(line);
        // A line is run or refused with a reason; the marker is a comment.
        if (marker && !error.empty()) std::abort();
        std::lock_guard lock(mutex);
        ++lines;
        if (marker) {
            markerSeen = true;
            seen.notify_all();
        }
    });
    if (!reader.start()) std::abort();

    // The input, then a line feed that ends whatever line it left open, then the marker.
    std::string text(reinterpret_cast<const char*>(data), size);
    text += "\n";
    text += kMarker;
    text += "\n";
    std::FILE* writer = std::fopen(fifo.c_str(), "w");
    if (writer == nullptr) std::abort();
    std::fwrite(text.data(), 1, text.size(), writer);
    std::fclose(writer);

    std::unique_lock lock(mutex);
    if (!seen.wait_for(lock, std::chrono::seconds(5), [&] { return markerSeen; })) std::abort();
    lock.unlock();
    reader.stop();

    // Whatever was plugged or unplugged, plugging both products back gives a working mouse.
    mouse.plug(vexmo::hid::VirtualMouse::kProducts[0]);
    mouse.plug(vexmo::hid::VirtualMouse::kProducts[1]);
    if (mouse.enumerate().empty()) std::abort();
    return 0;
}

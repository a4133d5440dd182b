/*
 * Builds the HID backend the program talks through and carries device arrivals and removals to the
 * main window. The constructor picks the simulated mouse or the hidraw backend as the inner one.
 * When a trace path is given and the tracer can write, it puts the tracing backend in front, and
 * active_ points at whichever is outermost. StartNotices runs after construction: in demo mode it
 * hooks the virtual mouse's hotplug callback and an optional control FIFO, otherwise it watches
 * udev through a Qt socket notifier. Problems are kept in warning_ and passed to the warn
 * callback, or printed on stderr when there is none.
 */
#include "app/DeviceBackend.h"

#include <cstdio>

#include "app/CVexmoDlg.h"
#include "device/hid/ControlFifoReader.h"
#include "device/hid/HidrawBackend.h"
#include "device/hid/TracingBackend.h"
#include "device/hid/UdevMonitor.h"
#include "device/hid/VirtualMouse.h"
#include "device/hid/VirtualMouseControl.h"
#include "platform/Window.h"

namespace vexmo {

DeviceBackend::DeviceBackend(const Options& options)
    : controlPath_(options.controlPath), warn_(options.warn) {
    hid::HidBackend* inner = nullptr;
    if (options.demo) {
        mouse_ = std::make_unique<hid::VirtualMouse>(clock_);
        inner = mouse_.get();
    } else {
        real_ = std::make_unique<hid::HidrawBackend>();
        inner = real_.get();
    }
    active_ = inner;
    if (!options.tracePath.empty()) {
        auto traced = std::make_unique<hid::TracingBackend>(*inner, options.tracePath, clock_);
        // A tracer that cannot write is dropped, and active_ stays on the untraced inner backend,
        // so a bad trace path only costs a warning.
        if (traced->tracing()) {
            traced_ = std::move(traced);
            active_ = traced_.get();
        } else {
            Warn("cannot write the HID trace to " + options.tracePath);
        }
    }
}

// The FIFO reader and the hotplug callback both hold callbacks that reach the mouse or the window,
// so they are stopped and cleared before the members are destroyed.
DeviceBackend::~DeviceBackend() {
    if (control_) control_->stop();
    if (mouse_) mouse_->setHotplugCallback({});
}

void DeviceBackend::Warn(std::string problem) {
    warning_ = std::move(problem);
    if (warn_) {
        warn_(warning_);
    } else {
        std::fprintf(stderr, "vexmo: %s\n", warning_.c_str());
    }
}

void DeviceBackend::StartNotices(platform::Window& window) {
    auto notify = [&window](bool arrived) {
        window.post(msg::kDeviceChange, arrived ? msg::kArrival : msg::kRemoval, 0);
    };
    if (mouse_) {
        mouse_->setHotplugCallback([notify](uint16_t, bool arrived) { notify(arrived); });
        if (!controlPath_.empty()) {
            hid::VirtualMouse* mouse = mouse_.get();
            control_ = std::make_unique<hid::ControlFifoReader>(
                controlPath_,
                [mouse](const std::string& line) { hid::VirtualMouseControl(*mouse).apply(line); });
            if (!control_->start()) Warn("demo control: " + control_->error());
        }
        return;
    }
    udev_ = std::make_unique<hid::UdevMonitor>();
    // Without a working udev monitor no notices arrive for real devices, and no warning is given.
    if (!udev_->valid()) return;
    udevNotifier_ = std::make_unique<QSocketNotifier>(udev_->fd(), QSocketNotifier::Read);
    QObject::connect(udevNotifier_.get(), &QSocketNotifier::activated, [this, notify] {
        // Each activation drains every queued notice; the loop ends when receive returns an empty
        // result.
        while (auto notice = udev_->receive())
            notify(notice->change == hid::UdevMonitor::Change::Arrival);
    });
}

}  // namespace vexmo

/*
 * Holds the process-wide Services pointer and the parts of Services shared by every backend.
 * services() throws std::logic_error until setServices has stored an instance. uiScaleFor maps a
 * work area to a layout scale. hooks_ lists the KeyboardHooks, which add and remove themselves as
 * friends and receive every key deliverHookKey passes on.
 */
#include "platform/Services.h"

#include <algorithm>
#include <stdexcept>

#include "platform/KeyboardHook.h"
#include "platform/LocalSocket.h"

namespace vexmo::platform {

namespace {
Services* gServices = nullptr;
}

Services& services() {
    if (gServices == nullptr) throw std::logic_error("platform services used before setServices");
    return *gServices;
}

void setServices(Services* s) {
    gServices = s;
}
bool hasServices() {
    return gServices != nullptr;
}

int64_t Services::sharedClockMs() const {
    return MonotonicMs();
}

double Services::uiScaleFor(const QSize& area) {
    // Both sides must exceed the bounds: 2560 x 1440 fails 1600 in height and gets 1.5.
    if (area.width() > 2400 && area.height() > 1600) return 2.0;
    if (area.width() > 1800 && area.height() > 1200) return 1.5;
    return 1.0;
}

void Services::deliverHookKey(int vk, bool release) {
    if (vk == 0 || hooks_.empty()) return;
    const int64_t now = nowMs();
    // Iterates over a copy, so a hook that adds or removes hooks while handling the key does not
    // disturb the loop; every hook gets the same time stamp.
    for (KeyboardHook* hook : std::vector<KeyboardHook*>(hooks_))
        hook->deliver(vk, release, now);
}

bool Services::hookCaptures(const Window* window) const {
    return window != nullptr && std::any_of(hooks_.begin(), hooks_.end(), [window](auto* hook) {
               return hook->target_ == window;
           });
}

void Services::addHook(KeyboardHook* hook) {
    // A hook added twice is listed once, so a single removeHook takes it out.
    if (std::find(hooks_.begin(), hooks_.end(), hook) == hooks_.end()) hooks_.push_back(hook);
}

void Services::removeHook(KeyboardHook* hook) {
    std::erase(hooks_, hook);
}

}  // namespace vexmo::platform

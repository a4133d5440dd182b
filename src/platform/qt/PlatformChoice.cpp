#include "platform/qt/PlatformChoice.h"

namespace vexmo::platform::qt {

std::optional<std::string> ChooseQtPlatform(const DisplayEnvironment& environment) {
    if (!environment.requested.empty()) return environment.requested;
    // Qt tries the platforms of the list in order: XWayland first, the compositor itself when
    // XWayland is missing or does not answer.
    if (environment.wayland) return environment.x11 ? "xcb;wayland" : "wayland";
    if (environment.x11) return "xcb";
    return std::nullopt;
}

}  // namespace vexmo::platform::qt

// Which Qt platform the program asks for. The program places its popups, dialogs and on-screen
// display at screen positions, which only X11 offers: a Wayland session runs it through XWayland
// when there is one, and natively on Wayland otherwise.
#pragma once

#include <optional>
#include <string>

namespace vexmo::platform::qt {

struct DisplayEnvironment {
    std::string requested;  // QT_QPA_PLATFORM as the user set it, empty when unset
    bool x11 = false;       // DISPLAY is set
    bool wayland = false;   // WAYLAND_DISPLAY is set
};

// The value for QT_QPA_PLATFORM: the user's own choice is kept; nullopt when no display is
// there at all (the program says so and ends instead of letting Qt abort).
std::optional<std::string> ChooseQtPlatform(const DisplayEnvironment& environment);

}  // namespace vexmo::platform::qt

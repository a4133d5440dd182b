// Window-manager hints for X11 that Qt offers no call for. Each does nothing on other platforms.
#pragma once

#include <QWidget>

namespace vexmo::platform::qt {

// Keeps a window that belongs to another (a dialog, a menu) out of the taskbar and the pager.
// Call while the window is not shown: the window manager reads the state when it maps it.
void SkipTaskbar(QWidget& window);

}  // namespace vexmo::platform::qt

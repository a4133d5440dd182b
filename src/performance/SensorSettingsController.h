// The main window's sensor and report settings: polling rate, lift-off distance, sleep time,
// lighting while moving and motion wake-up.
#pragma once

#include <cstdint>

namespace vexmo {

class MainWindowLink;
class PerformancePage;

class SensorSettingsController {
public:
    SensorSettingsController(MainWindowLink& window, PerformancePage& page)
        : window_(window), page_(page) {}

    // A notice of 3030..3033, 3500, 3501, 3504, 3510 or 3511.
    void OnControl(int controlId, intptr_t event);

private:
    MainWindowLink& window_;
    PerformancePage& page_;
};

}  // namespace vexmo

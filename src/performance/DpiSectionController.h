// The main window's DPI section: level switches with the rule that keeps the active level,
// colour swatches through the palette, and value displays through the DPI value dialog.
#pragma once

#include <cstdint>

#include "performance/DpiLevelRules.h"

namespace vexmo {

class MainWindowLink;
class PerformancePage;

class DpiSectionController {
public:
    DpiSectionController(MainWindowLink& window, PerformancePage& page)
        : window_(window), page_(page) {}

    // A notice of a DPI control (switches 3260.., colours 3270.., labels 3290.., values 3300..).
    void OnControl(int controlId, intptr_t event);

private:
    void SwitchClicked(int level);
    void ColourClicked(int level);
    void ValueClicked(int level);

    MainWindowLink& window_;
    PerformancePage& page_;
};

}  // namespace vexmo

// The performance controls of the main window as the DPI and sensor handlers see them: the
// switches, swatches and settings controls they read and set, and the working DPI position.
#pragma once

#include <cstdint>

#include "performance/SensorPageHolders.h"

namespace vexmo {

struct ConfigModel;

namespace ui {
class CCheckButton;
class CColorSelectButton;
class CPowerManageButton;
}  // namespace ui

class PerformancePage {
public:
    virtual ui::CCheckButton* dpiSwitch(int level) const = 0;
    virtual ui::CColorSelectButton* dpiColour(int level) const = 0;
    virtual ui::CPowerManageButton* sleepTime() const = 0;
    virtual ui::CCheckButton* moveLighting() const = 0;
    virtual ui::CCheckButton* motionWakeup() const = 0;
    // Bit k: switch k is on.
    virtual uint8_t dpiSwitchMask() const = 0;
    // The polling index of the selected rate radio (3 for none).
    virtual int selectedPollingIndex() const = 0;
    virtual bool liftNearSelected() const = 0;
    virtual SensorPageHolders& holders() = 0;
    virtual int workingDpiPosition() const = 0;
    virtual void setWorkingDpiPosition(int position) = 0;
    // The DPI section from the profile and the working position.
    virtual void RefreshDpi(const ConfigModel& model) = 0;

protected:
    ~PerformancePage() = default;
};

}  // namespace vexmo

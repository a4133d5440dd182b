// The main window, on the simulated mouse, with the widest values it shows: the largest DPI of
// every level and the longest sleep time.
#include "TextFitRegistry.h"
#include "app/CVexmoDlg.h"
#include "base/Clock.h"
#include "device/hid/VirtualMouse.h"
#include "performance/DpiStepTable.h"

namespace vexmo::textfit {
namespace {

class ServicesClock final : public Clock {
public:
    int64_t nowMs() const override { return platform::services().nowMs(); }
    void sleepMs(int ms) override { platform::services().sleep(ms); }
};

struct MainWindowScene {
    ServicesClock clock;
    hid::VirtualMouse mouse{clock};
    std::unique_ptr<CVexmoDlg> window;
    ~MainWindowScene() {
        if (!window) return;
        window->destroy();
        window->Shutdown();
    }
};

VEXMO_TEXT_FIT_WINDOW("main window", [](const TextFitContext& c) {
    auto scene = std::make_shared<MainWindowScene>();
    scene->window =
        std::make_unique<CVexmoDlg>(AppOptions{c.dataDirectory, c.locale}, scene->mouse);
    CVexmoDlg& window = *scene->window;
    if (!window.Create(nullptr)) return TextFitScene{};
    c.services.processPosted();
    ConfigModel& model = window.model();
    // The widest range there is: five-digit values on every level.
    model.sensorId = 0x3395;
    model.BuildDpiSteps();
    window.display().SetDpiMaximum(model.dpiSteps.count());
    ProfileRecord& profile = model.currentProfile();
    profile.xySetting.fill(static_cast<uint16_t>(model.dpiSteps.count() - 1));
    profile.setPowerDownTime(10);
    window.refreshDisplay();
    return TextFitScene{{&window}, scene};
});

}  // namespace
}  // namespace vexmo::textfit

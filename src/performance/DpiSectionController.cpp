/*
 * Routes clicked DPI controls by id range to a handler for level 0..7. The switch handler
 * recomputes the working position from the flags before the click and the switch's new tick,
 * writes the whole page into the profile and refreshes. The colour and value handlers run a modal
 * dialog and update the swatch or DPI section and request an upload only when it returns kOk.
 */
#include "performance/DpiSectionController.h"

#include "device/ConfigUploader.h"
#include "performance/CColorPaletteDlg.h"
#include "performance/CDPIValueSettingDlg.h"
#include "performance/PerformancePage.h"
#include "performance/StorePageInProfile.h"
#include "platform/Window.h"
#include "settings/ConfigModel.h"
#include "settings/MainWindowIds.h"
#include "settings/MainWindowLink.h"
#include "ui/CCheckButton.h"
#include "ui/CColorSelectButton.h"

namespace vexmo {

void DpiSectionController::OnControl(int controlId, intptr_t event) {
    // Only click notices act; every other event is ignored.
    if (event != ui::kClicked) return;
    if (controlId >= id::kFirstDpiSwitch && controlId < id::kFirstDpiSwitch + 8) {
        SwitchClicked(controlId - id::kFirstDpiSwitch);
    } else if (controlId >= id::kFirstDpiColour && controlId < id::kFirstDpiColour + 8) {
        ColourClicked(controlId - id::kFirstDpiColour);
    } else if (controlId >= id::kFirstDpiValue && controlId < id::kFirstDpiValue + 8) {
        ValueClicked(controlId - id::kFirstDpiValue);
    }
    // A level label only changes the labels' own highlighting.
}

void DpiSectionController::SwitchClicked(int level) {
    PerformancePage& display = page_;
    ConfigModel& model = window_.model();
    ui::CCheckButton* sw = display.dpiSwitch(level);
    const uint8_t before = model.currentProfile().dpiOffOnFlag;
    // The click has already toggled the switch, so the last enabled level gets its tick back and
    // is redrawn; nothing is stored or uploaded.
    if (before == (1u << level)) {
        // The last enabled level cannot be switched off.
        sw->SetTicked(true);
        window_.window().invalidate(sw->qrect());
        return;
    }
    display.setWorkingDpiPosition(
        PositionAfterSwitch(before, display.workingDpiPosition(), level, sw->ticked()));
    // StorePageInProfile reads the switches and the working position set just above, so it must
    // come after setWorkingDpiPosition and before the refresh.
    StorePageInProfile(model, display);
    window_.refreshDisplay();
    window_.SettingsChanged(kUploadPerformance);
}

void DpiSectionController::ColourClicked(int level) {
    ConfigModel& model = window_.model();
    // The palette writes into the current profile itself on OK, so the swatch is then set from the
    // stored value.
    CColorPaletteDlg palette(model.language, model.currentProfile(), level);
    if (palette.DoModal(&window_.window()) != ui::CFramedDlg::kOk) return;
    ui::CColorSelectButton* swatch = page_.dpiColour(level);
    swatch->SetColor(model.currentProfile().dpiLevelIndication[level]);
    window_.window().invalidate(swatch->qrect());
    window_.SettingsChanged(kUploadPerformance);
}

void DpiSectionController::ValueClicked(int level) {
    ConfigModel& model = window_.model();
    // Every step in the table is offered, and the slider starts at the level's stored step.
    CDPIValueSettingDlg dialog(model.language, model.dpiSteps, model.dpiSteps.count(),
                               model.currentProfile().xySetting[level]);
    if (dialog.DoModal(&window_.window()) != ui::CFramedDlg::kOk) return;
    // The modal run kept the timers going: take the profile that is current now.
    model.currentProfile().xySetting[level] = static_cast<uint16_t>(dialog.chosenStep());
    page_.RefreshDpi(model);
    window_.window().invalidate();
    window_.SettingsChanged(kUploadPerformance);
}

}  // namespace vexmo

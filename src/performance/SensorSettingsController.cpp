/*
 * Handles clicks on the sensor and report controls by reading the clicked control back from the
 * page and writing it into the current profile. It then requests an upload of the matching group:
 * performance for polling and lift-off, power for sleep time and lighting while moving, and its
 * own group for motion wake-up. Most cases refresh the display afterwards; the lift-off radios
 * instead repaint the window and store the whole page.
 */
#include "performance/SensorSettingsController.h"

#include "device/ConfigUploader.h"
#include "performance/DpiLevelRules.h"
#include "performance/PerformancePage.h"
#include "performance/StorePageInProfile.h"
#include "platform/Window.h"
#include "settings/ConfigModel.h"
#include "settings/MainWindowIds.h"
#include "settings/MainWindowLink.h"
#include "ui/CCheckButton.h"
#include "ui/CPowerManageButton.h"

namespace vexmo {

void SensorSettingsController::OnControl(int controlId, intptr_t event) {
    if (event != ui::kClicked) return;
    ConfigModel& model = window_.model();
    PerformancePage& display = page_;
    ProfileRecord& profile = model.currentProfile();
    switch (controlId) {
        case id::kFirstPollingRadio:
        case id::kFirstPollingRadio + 1:
        case id::kFirstPollingRadio + 2:
        case id::kFirstPollingRadio + 3: {
            // Any of the four radios reads the page's selection rather than using its own id; with
            // no radio selected the index is 3.
            SetPollingRate(profile, display.selectedPollingIndex());
            window_.SettingsChanged(kUploadPerformance);
            window_.refreshDisplay();
            break;
        }
        case id::kLiftNear:
        case id::kLiftFar:
            window_.window().invalidate();
            // Storing the whole page also writes the other power fields, the DPI switches and the
            // working position from the controls, along with the lift-off choice.
            StorePageInProfile(model, display);
            window_.SettingsChanged(kUploadPerformance);
            break;
        case id::kSleepTime:
            profile.setPowerDownTime(display.sleepTime()->value());
            window_.SettingsChanged(kUploadPower);
            window_.refreshDisplay();
            break;
        case id::kMoveLighting:
            profile.setMoveLighting(display.moveLighting()->ticked() ? 1 : 0);
            window_.SettingsChanged(kUploadPower);
            window_.refreshDisplay();
            break;
        case id::kMotionWakeup:
            profile.setMotionWakeup(display.motionWakeup()->ticked() ? 1 : 0);
            window_.SettingsChanged(kUploadMotionWakeup);
            window_.refreshDisplay();
            break;
        default:
            break;
    }
}

}  // namespace vexmo

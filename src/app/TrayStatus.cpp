/*
 * Builds the tray tip and the low-battery notification text from the profile, the language table
 * and the device status; Update pushes the tip only when it changed and asks the low-battery rule
 * whether to notify.
 */
#include "app/TrayStatus.h"

#include "app/CVexmoDlg.h"
#include "platform/Services.h"
#include "settings/ConfigModel.h"
#include "ui/SkinImage.h"

namespace vexmo {

namespace {

// Identifiers of texts in the language table.
constexpr int kTextBattery = 460;
constexpr int kTextCharging = 461;
constexpr int kTextFull = 462;
constexpr int kTextOnBattery = 463;
constexpr int kTextLowTitle = 464;
constexpr int kTextLowMessage = 465;

}  // namespace

Text TrayStatus::TipText(const ConfigModel& model, const DeviceStatus& status) {
    const LanguageTable& language = model.language;
    Text tip = Text(CVexmoDlg::kTitle) + u"\n" + model.currentProfile().value(kProfileName);
    if (status.reported) {
        // A charging value of 1 means charging, 2 means full, and any other value means on
        // battery.
        const int state = status.charging == 1   ? kTextCharging
                          : status.charging == 2 ? kTextFull
                                                 : kTextOnBattery;
        tip += u"\n" + language.text(kTextBattery) + u": " + formatDec(status.battery) + u" % (" +
               language.text(state) + u")";
    }
    return tip;
}

Text TrayStatus::LowBatteryText(const LanguageTable& language, int percent) {
    Text text = language.text(kTextLowMessage);
    // Only the first %1 is replaced with the percent, so 15 turns "at %1 %" into "at 15 %"; a text
    // without %1 is left unchanged.
    const size_t at = text.find(u"%1");
    if (at != Text::npos) text.replace(at, 2, formatDec(percent));
    return text;
}

void TrayStatus::Update(const ConfigModel& model, const DeviceStatus& status) {
    platform::Services& services = platform::services();
    platform::Tray& tray = services.tray();
    if (tray.shown()) {
        Text tip = TipText(model, status);
        // Comparing with the last tip set avoids resetting it on every tick.
        if (tip != tip_) {
            tip_ = std::move(tip);
            tray.setTip(tip_);
        }
    }
    // Desktops without a tray have a notification service all the same.
    if (lowBattery_.Observe(status)) {
        services.notify({model.language.text(kTextLowTitle),
                         LowBatteryText(model.language, status.battery), ui::ApplicationIcon()});
    }
}

}  // namespace vexmo

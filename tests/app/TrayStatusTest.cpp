// The tray icon's tip and the low-battery notification, driven by the simulated mouse's battery
// (its status is read on every 21st device tick, about every 21 s).
#include "ProgramFixture.h"
#include "app/TrayStatus.h"

namespace vexmo::test {
namespace {

class TrayStatusTest : public ProgramFixture {
protected:
    // Lets the next status queries happen.
    void nextStatus() { services.advance(22000); }
    const Text& tip() { return services.testTray().tip(); }
    size_t notifications() { return services.testTray().messages().size(); }
    static Text tipWith(const char16_t* profile, const char16_t* battery) {
        return Text(CVexmoDlg::kTitle) + u"\n" + profile + u"\nBattery: " + battery;
    }
};

TEST_F(TrayStatusTest, OneNotificationWhenTheLevelFallsTo15AndAgainOnlyAfterCharging) {
    start();
    services.advance(1000);
    EXPECT_EQ(tip(), tipWith(u"Profile 1", u"80 % (on battery)"));
    struct Step {
        int percent;
        int charging;
        const char16_t* battery;
        size_t notifications;
    };
    const Step steps[] = {
        {16, 0, u"16 % (on battery)", 0},
        {15, 0, u"15 % (on battery)", 1},  // falls to 15 %: told once
        {12, 0, u"12 % (on battery)", 1},  // stays low: not again
        {12, 1, u"12 % (charging)", 1},
        {80, 2, u"100 % (fully charged)", 1},
        {14, 0, u"14 % (on battery)", 2},  // charged, then falls again
        {13, 0, u"13 % (on battery)", 2},
    };
    for (const Step& step : steps) {
        mouse.setBattery(static_cast<uint8_t>(step.percent), static_cast<uint8_t>(step.charging));
        nextStatus();
        EXPECT_EQ(tip(), tipWith(u"Profile 1", step.battery)) << step.percent;
        EXPECT_EQ(notifications(), step.notifications) << step.percent;
    }
    const auto& message = services.testTray().messages().back();
    EXPECT_EQ(message.title, u"Mouse battery low");
    EXPECT_EQ(message.text, u"The mouse's battery is at 14 %. Charge it soon.");
}

TEST_F(TrayStatusTest, ALevelAlreadyLowAtStartIsOnlyInTheTip) {
    mouse.setBattery(9, 0);
    start();
    services.advance(1000);
    EXPECT_EQ(tip(), tipWith(u"Profile 1", u"9 % (on battery)"));
    nextStatus();
    nextStatus();
    EXPECT_EQ(notifications(), 0u);
    // Charged a little and unplugged again: now the fall is worth a word.
    mouse.setBattery(11, 1);
    nextStatus();
    mouse.setBattery(11, 0);
    nextStatus();
    EXPECT_EQ(notifications(), 1u);
}

TEST_F(TrayStatusTest, TheTipNamesTheCurrentProfileAndFollowsASwitch) {
    start();
    services.advance(1000);
    window->model().settings.SetCurrentProfile(2);
    window->refreshDisplay();
    EXPECT_EQ(tip(), tipWith(u"Profile 3", u"80 % (on battery)"));
    // Before the mouse has told its battery, the tip has no battery line.
    EXPECT_EQ(TrayStatus::TipText(window->model(), DeviceStatus{}),
              Text(CVexmoDlg::kTitle) + u"\nProfile 3");
}

}  // namespace
}  // namespace vexmo::test

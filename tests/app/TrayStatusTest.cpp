// The tray icon's tip and the low-battery notification, driven by the simulated mouse's battery
// (its status is read on every 21st device tick, about every 21 s). The notification goes to the
// desktop's notification service with or without a tray, and to the tray's balloon only where no
// service answers.
#include "ProgramFixture.h"
#include "app/TrayStatus.h"

namespace vexmo::test {
namespace {

class TrayStatusTest : public ProgramFixture {
protected:
    // Lets the next status queries happen.
    void nextStatus() { services.advance(22000); }
    const Text& tip() { return services.testTray().tip(); }
    size_t notifications() { return services.notifications().size(); }
    // The mouse runs on battery at 80 %, then falls to `percent`.
    void discharge(int percent) {
        mouse.setBattery(80, 0);
        start();
        services.advance(1000);
        mouse.setBattery(static_cast<uint8_t>(percent), 0);
        nextStatus();
    }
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
    const auto& message = services.notifications().back();
    EXPECT_EQ(message.title, u"Mouse battery low");
    EXPECT_EQ(message.text, u"The mouse's battery is at 14 %. Charge it soon.");
    EXPECT_EQ(message.icon.size(), QSize(64, 64));        // the program's own icon
    EXPECT_TRUE(services.testTray().messages().empty());  // the service took them all
}

TEST_F(TrayStatusTest, WithoutATrayTheServiceIsToldAllTheSame) {
    services.testTray().setAvailable(false);
    discharge(15);
    ASSERT_FALSE(services.testTray().shown());
    ASSERT_EQ(notifications(), 1u);
    EXPECT_EQ(services.notifications()[0].text, u"The mouse's battery is at 15 %. Charge it soon.");
    nextStatus();
    EXPECT_EQ(notifications(), 1u);  // once per discharge here too
}

TEST_F(TrayStatusTest, OnlyWithoutAServiceTheTrayShowsItsBalloon) {
    services.setNotificationService(false);
    discharge(10);
    EXPECT_EQ(notifications(), 0u);
    ASSERT_EQ(services.testTray().messages().size(), 1u);
    EXPECT_EQ(services.testTray().messages()[0].title, u"Mouse battery low");
}

TEST_F(TrayStatusTest, TheNotificationSpeaksTheChosenLanguage) {
    window = std::make_unique<CVexmoDlg>(AppOptions{dir.dir(), "zh_CN"}, mouse);
    ASSERT_TRUE(window->Create(nullptr));
    services.advance(1000);
    mouse.setBattery(12, 0);
    nextStatus();
    ASSERT_EQ(notifications(), 1u);
    EXPECT_EQ(services.notifications()[0].title, u"鼠标电量低");
    EXPECT_EQ(services.notifications()[0].text, u"鼠标电池电量为 12%，请尽快充电。");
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

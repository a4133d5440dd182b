// The window while the largest upload runs (a 200-action macro on every button): it waits for
// the mouse on its timers, so clicks, vexmoctl requests and the end of the program are handled
// between the reports; none of them starts a second upload, and the reports keep their order and
// their 60 ms pacing. On virtual time.
#include "app/CtlWindowTarget.h"
#include "app/ProgramFixture.h"
#include "ctl/CtlProtocol.h"
#include "platform/InstancePaths.h"

namespace vexmo::test {
namespace {

constexpr int kPacingMs = 60;
// Six changed buttons (a report and a pause each), six macros of 50 device steps (six packets
// and a pause each).
constexpr int kReports = 6 + 6 * 6;
constexpr int kUploadMs = (6 * 2 + 6 * 7) * kPacingMs;

class PacedUpload : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        start();
        services.advance(1000);
        first = services.claimInstance(platform::kInstanceLockName);
        target = std::make_unique<CtlWindowTarget>(*window);
        first->onRequest([this](const std::string& line, platform::InstanceLock::Reply reply) {
            target->Take(line, std::move(reply));
        });
        // The largest library macros the files allow, one on each button.
        for (int b = 0; b < 6; ++b) {
            MacroLocation at = MacroLocation::none();
            ASSERT_EQ(window->library().AddMacro(u"M" + formatDec(b), at), 0);
            MacroRecord& macro = *window->library().ItemAt(at)->macro;
            for (size_t i = 0; i < MacroRecord::kMaxActions; ++i) {
                macro.InsertAction(i, i % 2 == 0 ? MacroAction::key(0x41 + b, i % 4 == 2)
                                                 : MacroAction::delay(10));
            }
            macro.commandActionNum = macro.CountDeviceSteps();
            auto& button = profile().buttons[b];
            button.code = {0x90, 0, 0};
            button.macroKeyIndex = macro.macroKeyIndex;
        }
        mouse.clearLog();
        window->session().RequestMacroCopy();
        window->SettingsChanged(kUploadButtons);
        services.advance(timer::kUploadDelayMs);
        start_ = services.nowMs();
        ASSERT_TRUE(window->session().uploading());
    }

    // The upload's reports: in device order, then macro by macro, packet by packet, each at
    // least 60 ms after the one before.
    void ExpectWholeUploadInOrder(const std::vector<hid::VirtualMouse::LogEntry>& reports) {
        ASSERT_GE(reports.size(), static_cast<size_t>(kReports));
        for (int i = 0; i < kReports; ++i) {
            const auto& r = reports[static_cast<size_t>(i)].bytes;
            if (i < 6) {
                EXPECT_EQ(r[2], 0x04) << i;
                EXPECT_EQ(r[7], i) << i;
            } else {
                const int packet = (i - 6) % 6;
                EXPECT_EQ(r[2], 0x0E) << i;
                EXPECT_EQ(r[5], packet * 16 + 6) << i;
                EXPECT_EQ(r[7], (i - 6) / 6 + 1) << i;
            }
            if (i > 0) {
                EXPECT_GE(reports[static_cast<size_t>(i)].timeMs -
                              reports[static_cast<size_t>(i - 1)].timeMs,
                          kPacingMs)
                    << i;
            }
        }
        for (uint8_t number = 1; number <= 6; ++number)
            EXPECT_EQ(mouse.config().macros.at(number).size(), 3u * MacroRecord::kMaxDeviceSteps);
        EXPECT_TRUE(mouse.violations().empty());
    }

    std::unique_ptr<platform::InstanceLock> first;
    std::unique_ptr<CtlWindowTarget> target;
    int64_t start_ = 0;
};

TEST_F(PacedUpload, RequestIsAnsweredDuringTheUploadAndSentAfterIt) {
    std::optional<CtlResult> answer;
    int64_t answeredAt = -1;
    bool uploadingWhenAnswered = false;
    services.sendRequestAfter(500, platform::kInstanceLockName,
                              EncodeRequest({{"dpi", "level", "3"}, false}),
                              [&](std::optional<std::string> reply) {
                                  answer = DecodeReply(reply.value_or(""));
                                  answeredAt = services.nowMs();
                                  uploadingWhenAnswered = window->session().uploading();
                              });
    services.advance(600);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->code, kCtlDone) << answer->err;
    EXPECT_LT(answeredAt - start_, 600);
    EXPECT_TRUE(uploadingWhenAnswered);
    EXPECT_EQ(profile().currentDpiLevel, 2);  // shown and kept at once

    services.advance(kUploadMs + 2000);
    const auto reports = sets();
    ExpectWholeUploadInOrder(reports);
    // The change goes in the next upload, after the last report of this one.
    ASSERT_EQ(reports.size(), static_cast<size_t>(kReports + 1));
    EXPECT_EQ(reports.back().bytes[2], 0x05);
    EXPECT_GE(reports.back().timeMs - reports[kReports - 1].timeMs, kPacingMs);
    EXPECT_EQ(mouse.config().activeLevel(), 3);
    EXPECT_FALSE(window->session().uploading());
}

TEST_F(PacedUpload, ClickDuringTheUploadIsShownAtOnceAndSentAfterIt) {
    services.advance(1000);
    // 500 Hz.
    host().clickDesign(846 + 131 + 36, 67 + 196 + 25 + 92 + 36);
    EXPECT_EQ(profile().pollingRateValue[0], 2);
    EXPECT_TRUE(window->session().uploading());
    services.advance(kUploadMs + 2000);
    const auto reports = sets();
    ExpectWholeUploadInOrder(reports);
    ASSERT_EQ(reports.size(), static_cast<size_t>(kReports + 1));
    EXPECT_EQ(reports.back().bytes[2], 0x07);
    EXPECT_EQ(mouse.config().pollingCode, 2);
}

TEST_F(PacedUpload, TheProgramEndsDuringTheUploadAndTheMouseGetsEveryMacroWhole) {
    services.advance(700);
    const size_t sentBefore = sets().size();
    EXPECT_GT(sentBefore, 0u);
    EXPECT_LT(sentBefore, static_cast<size_t>(kReports));
    // The tray's exit (as SIGTERM asks) ends the window's run at once.
    window->post(msg::kCommand, msg::kExit, 0);
    EXPECT_EQ(host().runModal(), 1);
    EXPECT_LT(services.nowMs() - start_, 800);
    // The end: what was left of the upload goes out in place, then the handles close.
    window->destroy();
    window->Shutdown();
    const auto reports = sets();
    ASSERT_EQ(reports.size(), static_cast<size_t>(kReports));
    ExpectWholeUploadInOrder(reports);
    EXPECT_FALSE(window->session().uploading());
    mouse.setHotplugCallback({});
    window.reset();
}

}  // namespace
}  // namespace vexmo::test

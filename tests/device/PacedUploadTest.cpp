// An upload paced on the host's timer: one report a step, 60 ms apart; what happens between the
// steps (another upload asked for, a change made on the mouse, a factory restore, a status
// query) never comes between its reports or leaves the mouse unlike the profile.
#include "DeviceFixture.h"

namespace vexmo::test {
namespace {

class PacedUpload : public DeviceFixture {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        start();
        session->PaceOnTimers();
        // A macro of 50 device steps on button 2: six packets.
        MacroLocation at;
        ASSERT_EQ(library.AddMacro(u"Long", at), 0);
        MacroRecord& macro = *library.ItemAt(at)->macro;
        for (size_t i = 0; i < 100; ++i)
            macro.InsertAction(i, MacroAction::key(0x41, i % 2 == 1));
        macro.commandActionNum = macro.CountDeviceSteps();
        auto& button = profile().buttons[2];
        button.code = {0x90, 0, 0};
        button.macroKeyIndex = macro.macroKeyIndex;
        session->RequestMacroCopy();
    }
    // The step timer's next firing, on virtual time; false when none is due.
    bool step() {
        const auto due = host.timers.find(timer::kUploadStep);
        if (due == host.timers.end()) return false;
        const int ms = due->second;
        host.timers.erase(due);
        clock.advance(ms);
        session->OnUploadStep();
        return true;
    }
    // Every step, and the uploads the end of one starts, until nothing is left.
    void runAll() {
        for (int guard = 0; guard < 1000; ++guard) {
            if (step()) continue;
            if (host.timers.count(timer::kUpload) == 0) return;
            clock.advance(host.timers[timer::kUpload]);
            runUpload();
        }
        FAIL() << "the upload never ended";
    }
    std::vector<uint8_t> commandsOf(const std::vector<hid::VirtualMouse::LogEntry>& log) {
        std::vector<uint8_t> out;
        for (const auto& e : log)
            out.push_back(e.bytes[2]);
        return out;
    }
};

TEST_F(PacedUpload, OneReportAStepAndNoSecondUploadUntilTheEnd) {
    session->ScheduleUpload(kUploadButtons | kUploadPerformance);
    profile().currentDpiLevel = 1;
    runUpload();
    ASSERT_TRUE(session->uploading());
    EXPECT_EQ(host.timers[timer::kUploadStep], ReportSender::kPacingMs);
    // Asked again while it runs: nothing new starts.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(step());
    profile().currentDpiLevel = 3;
    session->ScheduleUpload(kUploadPerformance);
    runUpload();
    while (step()) {
    }
    EXPECT_FALSE(session->uploading());
    // Button 2, the DPI level planned at the start, the six packets; then the next upload.
    const auto first = commandsOf(sets());
    EXPECT_EQ(first, (std::vector<uint8_t>{0x04, 0x05, 0x0E, 0x0E, 0x0E, 0x0E, 0x0E, 0x0E}));
    EXPECT_EQ(host.timers.count(timer::kUpload), 1u);
    runAll();
    const auto all = sets();
    ASSERT_EQ(all.size(), 9u);
    EXPECT_EQ(all.back().bytes[2], 0x05);
    for (size_t i = 1; i < all.size(); ++i)
        EXPECT_GE(all[i].timeMs - all[i - 1].timeMs, ReportSender::kPacingMs) << i;
    EXPECT_EQ(mouse.config(), expectedMouse(model, mouse.config()));
    EXPECT_TRUE(mouse.violations().empty());
}

// The user presses the mouse's DPI button while the upload that carries an older DPI level runs:
// the level the mouse reported is kept, and the mouse ends up holding it.
TEST_F(PacedUpload, ChangeOnTheMouseDuringTheUploadIsWhatTheMouseEndsWith) {
    profile().currentDpiLevel = 1;
    session->ScheduleUpload(kUploadButtons | kUploadPerformance);
    runUpload();
    ASSERT_TRUE(session->uploading());
    ASSERT_TRUE(mouse.pressDpiButton(4));
    session->ApplyDeviceChange(1, 4);
    EXPECT_EQ(profile().currentDpiLevel, 3);
    runAll();
    EXPECT_EQ(profile().currentDpiLevel, 3);
    EXPECT_EQ(mouse.config().activeLevel(), 4);
    EXPECT_EQ(mouse.config(), expectedMouse(model, mouse.config()));
    // And the shadows agree: nothing more goes out.
    mouse.clearLog();
    session->ScheduleUpload(kUploadAll);
    runAll();
    EXPECT_TRUE(sets().empty());
}

TEST_F(PacedUpload, RestoreDuringTheUploadDropsWhatItHadNotSent) {
    session->ScheduleUpload(kUploadButtons);
    runUpload();
    ASSERT_TRUE(step());
    ASSERT_TRUE(session->uploading());
    const size_t before = sets().size();
    session->RestoreFactorySettings();
    EXPECT_FALSE(session->uploading());
    runAll();
    const auto log = sets();
    ASSERT_GT(log.size(), before);
    EXPECT_EQ(log[before].bytes[2], 0x0F);
    // Nothing of the dropped upload follows the restore.
    for (size_t i = before + 1; i < log.size(); ++i)
        EXPECT_NE(log[i].bytes[2], 0x0E) << i;
    EXPECT_EQ(mouse.config(), expectedMouse(model, mouse.config()));
}

TEST_F(PacedUpload, StatusQueryWaitsForTheEndOfTheUpload) {
    session->ScheduleUpload(kUploadButtons);
    runUpload();
    ASSERT_TRUE(session->uploading());
    session->QueryStatus();
    for (const auto& e : mouse.log())
        EXPECT_NE(e.bytes[2], 0x20);
    runAll();
    const auto log = mouse.log();
    ASSERT_FALSE(log.empty());
    // After the last packet, the query.
    size_t lastPacket = 0;
    size_t firstStatus = log.size();
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i].bytes[2] == 0x0E) lastPacket = i;
        if (log[i].bytes[2] == 0x20 && firstStatus == log.size()) firstStatus = i;
    }
    EXPECT_LT(lastPacket, firstStatus);
    EXPECT_LT(firstStatus, log.size());
}

}  // namespace
}  // namespace vexmo::test

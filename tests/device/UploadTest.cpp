/*
 * Checks which reports an upload sends to the virtual mouse after a profile edit, in which order
 * and with what spacing. Every test starts the session through DeviceFixture, edits the profile
 * and then asks for an upload of chosen groups. The checks read the mouse's log of set reports and
 * compare its state with what the profile implies. The cases cover macro packets, sequence
 * numbers, the 60 ms gap after each report, and changes made while no handle works, which stay
 * pending until one does.
 */
#include <functional>

#include "DeviceFixture.h"
#include "macros/MacroDeviceForm.h"

namespace vexmo::test {
namespace {

class Upload : public DeviceFixture {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        start();
    }
    // The edit is applied first so that the scheduled upload sees it; `runUpload` then fires the
    // upload timer.
    void change(unsigned groups, const std::function<void(ProfileRecord&)>& edit) {
        edit(profile());
        session->ScheduleUpload(groups);
        runUpload();
    }
    // A library macro of `steps` key events (press/release of A alternating, 10 ms apart).
    uint32_t addMacro(const char16_t* name, int steps) {
        MacroLocation at;
        EXPECT_EQ(library.AddMacro(name, at), 0);
        MacroRecord& macro = *library.ItemAt(at)->macro;
        // The events alternate press and release of A, with a 10 ms delay between neighbours and
        // none after the last: 4 steps make 7 actions.
        for (int i = 0; i < steps; ++i) {
            macro.InsertAction(macro.actionNum, MacroAction::key(0x41, i % 2 == 1));
            if (i + 1 < steps) macro.InsertAction(macro.actionNum, MacroAction::delay(10));
        }
        // The count of device steps has to be stored on the macro, since the upload reads it from
        // there.
        macro.commandActionNum = macro.CountDeviceSteps();
        return macro.macroKeyIndex;
    }
    void assignMacro(int button, uint32_t keyIndex) {
        auto& b = profile().buttons[button];
        b.name = u"M";
        // Code 0x90 with zero bytes marks the button as a macro button, and the macro number is
        // left for the upload to fill in.
        b.code = {0x90, 0, 0};
        b.macroKeyIndex = keyIndex;
    }
};

TEST_F(Upload, FirstUploadAfterStartSendsNothingTheMouseHolds) {
    // Start already left the mouse holding the profile, so a full upload finds nothing to send.
    EXPECT_EQ(mouse.config(), expectedMouse(model, mouse.config()));
    session->ScheduleUpload(kUploadAll);
    runUpload();
    EXPECT_TRUE(sets().empty());
}

TEST_F(Upload, ActiveLevelChangeSendsOneDpiCommand) {
    const int armed = host.saveArmed;
    // Profile level 2 is mouse level 3. The change sends one DPI report, shows progress once and
    // arms one save.
    change(kUploadPerformance, [](ProfileRecord& p) { p.currentDpiLevel = 2; });
    EXPECT_EQ(sentCommands(), std::vector<uint8_t>{0x05});
    EXPECT_EQ(mouse.config().activeLevel(), 3);
    EXPECT_EQ(host.progressShown, 1);
    EXPECT_EQ(host.saveArmed, armed + 1);
    EXPECT_TRUE(mouse.violations().empty());
}

TEST_F(Upload, SwappingButtonsThreeAndFourSendsBothInMouseOrder) {
    // Swapping profile buttons 3 and 4 changes device buttons 3 and 4. Byte 7 holds the device
    // button, sent in the mouse's order.
    change(kUploadButtons, [](ProfileRecord& p) { std::swap(p.buttons[3], p.buttons[4]); });
    const auto reports = sets();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].bytes[7], 3);
    EXPECT_EQ(reports[1].bytes[7], 4);
    // Device button 3 is profile button 4, now the fifth button (0x10 0x10).
    EXPECT_EQ(reports[0].bytes[9], 0x10);
    EXPECT_EQ(reports[1].bytes[9], 0x08);
    EXPECT_EQ(mouse.config(), expectedMouse(model, mouse.config()));
}

TEST_F(Upload, TwoButtonsWithOneMacroShareNumberOneAndTheMacroGoesOnce) {
    const uint32_t key = addMacro(u"M", 4);
    assignMacro(2, key);
    assignMacro(3, key);
    session->RequestMacroCopy();
    change(kUploadButtons, [](ProfileRecord&) {});
    // Both buttons get macro number 1 (0x21 0x01), and the shared macro is sent in one packet of
    // 12 bytes.
    EXPECT_EQ(profile().buttons[2].code, (ButtonCode{0x90, 0x21, 0x01}));
    EXPECT_EQ(profile().buttons[3].code, (ButtonCode{0x90, 0x21, 0x01}));
    int packets = 0;
    for (const auto& r : sets())
        packets += r.bytes[2] == 0x0E;
    EXPECT_EQ(packets, 1);
    ASSERT_TRUE(mouse.config().macros.count(1));
    EXPECT_EQ(mouse.config().macros.at(1).size(), 12u);
    EXPECT_TRUE(mouse.violations().empty());
    // Nothing changed: nothing goes out again.
    mouse.clearLog();
    // With the shadows matching, a second upload with no edit sends nothing.
    change(kUploadButtons, [](ProfileRecord&) {});
    EXPECT_TRUE(sets().empty());
}

TEST_F(Upload, TenStepMacroGoesAsTwoPackets) {
    const uint32_t key = addMacro(u"Ten", 10);
    assignMacro(0, key);
    // Button 1 is given a code of its own as well, so that only button 0 carries the macro.
    profile().buttons[1].code = {0x10, 0x01, 0};  // keeps a left click
    session->RequestMacroCopy();
    change(kUploadButtons, [](ProfileRecord&) {});
    std::vector<hid::VirtualMouse::LogEntry> packets;
    for (const auto& r : sets())
        if (r.bytes[2] == 0x0E) packets.push_back(r);
    ASSERT_EQ(packets.size(), 2u);
    // The packets are marked 0x02 and 0x12 in byte 5 and carry 26 and 6 bytes, going by byte 6.
    // The mouse's stored macro equals image bytes 4 to 33.
    EXPECT_EQ(packets[0].bytes[5], 0x02);
    EXPECT_EQ(packets[1].bytes[5], 0x12);
    EXPECT_EQ(packets[0].bytes[6], 26);
    EXPECT_EQ(packets[1].bytes[6], 6);
    const MacroImage image = BuildMacroImage(profile().buttons[0].macro, 1);
    EXPECT_EQ(mouse.config().macros.at(1),
              std::vector<uint8_t>(image.begin() + 4, image.begin() + 4 + 30));
    EXPECT_TRUE(mouse.violations().empty());
}

TEST_F(Upload, MacroButtonWhoseMacroLeftTheLibraryIsDisabled) {
    // Key index 999 names no library macro, so the button is reset to code 0 with the language's
    // text 34 as its name. Device button 3, which is profile button 4, is zeroed.
    assignMacro(4, 999);
    change(kUploadButtons, [](ProfileRecord&) {});
    EXPECT_EQ(profile().buttons[4].code, (ButtonCode{0, 0, 0}));
    EXPECT_EQ(profile().buttons[4].name, model.language.text(34));
    EXPECT_EQ(mouse.config().buttons[3], (std::array<uint8_t, 3>{0, 0, 0}));
}

TEST_F(Upload, EveryReportIsFollowedBySixtyMilliseconds) {
    change(kUploadPerformance | kUploadPower | kUploadMotionWakeup, [](ProfileRecord& p) {
        p.currentDpiLevel = 1;
        p.dpiLevelIndication[0] = 0x123456;
        p.pollingRateValue[0] = 0;
        p.setNumber(kPowerDownTime, 9);
        p.setNumber(kMotionWakeup, 0);
    });
    const auto reports = sets();
    // The five edits give five reports, each at least 60 ms after the one before it, and 60 ms
    // also pass after the last report.
    ASSERT_EQ(reports.size(), 5u);
    for (size_t i = 1; i < reports.size(); ++i)
        EXPECT_GE(reports[i].timeMs - reports[i - 1].timeMs, 60) << i;
    EXPECT_GE(clock.nowMs() - reports.back().timeMs, 60);
}

TEST_F(Upload, SequenceNumberWrapsAfter255) {
    // Starting the counter at 254, the three reports carry 254 and 255, and then the sequence
    // wraps to 0.
    session->sender().buffer().setSequence(254);
    change(kUploadPerformance, [](ProfileRecord& p) {
        p.currentDpiLevel = 3;
        p.pollingRateValue[0] = 1;
        p.setNumber(kKeyDebounce, 8);
    });
    const auto reports = sets();
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].bytes[4], 254);
    EXPECT_EQ(reports[1].bytes[4], 255);
    EXPECT_EQ(reports[2].bytes[4], 0);
}

TEST_F(Upload, ChangeWithoutHandleIsSentWhenTheMouseArrives) {
    // Both products leave, so the second removal is LastRemoved and no handle remains.
    mouse.unplug(0x5B2E);
    session->OnDeviceChange(DeviceSession::Notice::Removal);
    mouse.unplug(0x5B2F);
    EXPECT_EQ(session->OnDeviceChange(DeviceSession::Notice::Removal),
              DeviceSession::NoticeResult::LastRemoved);
    mouse.clearLog();

    // With no handle, nothing is sent and the performance group stays pending.
    change(kUploadPerformance, [](ProfileRecord& p) { p.pollingRateValue[0] = 2; });
    EXPECT_TRUE(sets().empty());
    EXPECT_TRUE(session->uploader().isPending(kUploadPerformance));

    mouse.plug(0x5B2F);
    session->OnDeviceChange(DeviceSession::Notice::Arrival);
    runUpload();
    // The first arrival queries the status, then the upload sends the pending change.
    EXPECT_EQ(sentCommands(), (std::vector<uint8_t>{0x20, 0x07}));
    EXPECT_EQ(mouse.config().pollingCode, 2);
    EXPECT_EQ(host.progressShown, 0);  // a device search shows no progress
}

// A change made while no mouse is open is saved all the same, and waits for the mouse.
TEST_F(Upload, ChangeWithoutAMouseArmsTheSaveAndStaysPending) {
    mouse.unplug(0x5B2E);
    mouse.unplug(0x5B2F);
    session->OnDeviceChange(DeviceSession::Notice::Removal);
    runUpload();
    const int armed = host.saveArmed;
    change(kUploadPerformance, [](ProfileRecord& p) { p.pollingRateValue[0] = 2; });
    // The edit arms a save even with no mouse, and its group stays pending.
    EXPECT_EQ(host.saveArmed, armed + 1);
    EXPECT_TRUE(session->uploader().isPending(kUploadPerformance));
    // A device search that finds nothing changed nothing: no save for it.
    session->ConnectDevices();
    runUpload();
    EXPECT_EQ(host.saveArmed, armed + 1);
}

// A shadow records only what reached the mouse: a refused report keeps its group pending, the
// upload is tried again, and the value goes out once a handle works.
TEST_F(Upload, RefusedReportStaysPendingAndIsSentAgain) {
    // 0x5B2E is still the send handle, but its reports are refused, so both groups stay pending
    // and a retry is armed after kRetryUploadMs.
    mouse.unplug(0x5B2E);  // its open handle fails from now on; the notice comes later
    change(kUploadPerformance, [](ProfileRecord& p) { p.pollingRateValue[0] = 2; });
    change(kUploadButtons, [](ProfileRecord& p) { p.buttons[5].code = {0x50, 7, 0}; });
    EXPECT_TRUE(session->uploader().isPending(kUploadPerformance | kUploadButtons));
    EXPECT_EQ(host.timers.at(timer::kUpload), DeviceSession::kRetryUploadMs);
    EXPECT_NE(mouse.config().pollingCode, 2);
    const int shown = host.progressShown;
    // The retry is refused again, shows no progress window and leaves the group pending.
    runUpload();  // the retry, refused again: no progress window for it
    EXPECT_EQ(host.progressShown, shown);
    EXPECT_TRUE(session->uploader().isPending(kUploadPerformance));

    // The removal notice makes 0x5B2F the send handle. The next upload delivers the pending
    // changes, leaves nothing pending and arms no further retry.
    session->OnDeviceChange(DeviceSession::Notice::Removal);  // 0x5B2F takes over
    runUpload();
    EXPECT_EQ(mouse.config().pollingCode, 2);
    EXPECT_EQ(mouse.config(), expectedMouse(model, mouse.config()));
    EXPECT_EQ(session->uploader().pending(), 0u);
    EXPECT_EQ(host.timers.count(timer::kUpload), 0u);
}

// After any single setting change the mouse holds exactly what the profile says.
TEST_F(Upload, MouseEqualsProfileAfterEachSingleChange) {
    struct Case {
        const char* what;
        unsigned group;
        std::function<void(ProfileRecord&)> edit;
        std::vector<uint8_t> commands;
    };
    // Each case names the only command its edit may send: the power time and the moving light
    // share 0x0B, while the lighting mode goes out with the performance group as 0x08.
    const Case cases[] = {
        {"button",
         kUploadButtons,
         [](ProfileRecord& p) {
             p.buttons[5].code = {0x50, 7, 0};
         },
         {0x04}},
        {"level on", kUploadPerformance, [](ProfileRecord& p) { p.dpiOffOnFlag = 0x7F; }, {0x05}},
        {"level step", kUploadPerformance, [](ProfileRecord& p) { p.xySetting[1] = 40; }, {0x05}},
        {"colour",
         kUploadPerformance,
         [](ProfileRecord& p) { p.dpiLevelIndication[7] = 0x0A0B0C; },
         {0x06}},
        {"polling",
         kUploadPerformance,
         [](ProfileRecord& p) { p.pollingRateValue[0] = 0; },
         {0x07}},
        {"lift",
         kUploadPerformance,
         [](ProfileRecord& p) { p.setNumber(kLiftDetectionHeight, 1); },
         {0x09}},
        {"debounce",
         kUploadPerformance,
         [](ProfileRecord& p) { p.setNumber(kKeyDebounce, 4); },
         {0x0A}},
        {"lighting mode",
         kUploadPerformance,
         [](ProfileRecord& p) { p.lighting1ModeValue[0] = 2; },
         {0x08}},
        {"power", kUploadPower, [](ProfileRecord& p) { p.setNumber(kPowerDownTime, 3); }, {0x0B}},
        {"moving light",
         kUploadPower,
         [](ProfileRecord& p) { p.setNumber(kMoveLightingOnOffMode, 1); },
         {0x0B}},
        {"wake-up",
         kUploadMotionWakeup,
         [](ProfileRecord& p) { p.setNumber(kMotionWakeup, 0); },
         {0x0C}},
    };
    for (const auto& c : cases) {
        // The log is cleared per case, so each case sees only its own reports, while the profile
        // keeps the earlier cases' edits.
        mouse.clearLog();
        change(c.group, c.edit);
        EXPECT_EQ(sentCommands(), c.commands) << c.what;
        EXPECT_EQ(mouse.config(), expectedMouse(model, mouse.config())) << c.what;
    }
    EXPECT_TRUE(mouse.violations().empty());
}

}  // namespace
}  // namespace vexmo::test

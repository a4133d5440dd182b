/*
 * Drives a DeviceSession built by DeviceFixture over a virtual mouse with two products, 0x5B2E and
 * 0x5B2F. The tests cover start-up, change reports from the mouse, status replies, plug and unplug
 * notices, the health tick and the factory restore. The fake host records the timers the session
 * arms, the changes its reader posts and how often a save is armed. The mouse logs every report it
 * accepts, and `sets()` and `sentCommands()` read that log back. Each check compares what the
 * session did with what the mouse and the profile files hold afterwards.
 */
#include <algorithm>
#include <deque>
#include <thread>

#include "DeviceFixture.h"
#include "settings/ProfileFile.h"

namespace vexmo::test {
namespace {

using Notice = DeviceSession::Notice;
using NoticeResult = DeviceSession::NoticeResult;

// With both products plugged, start finds them, and its first-arrival status query copies the
// mouse's battery into the session's status and clears the first-arrival flag.
TEST_F(DeviceFixture, StartQueriesStatusOnFirstArrivalAndStartsTimers) {
    start();
    EXPECT_TRUE(session->link().connected());
    EXPECT_EQ(host.timers.count(timer::kDeviceHealth), 1u);
    EXPECT_EQ(session->status().battery, mouse.status().battery);
    EXPECT_FALSE(session->link().firstArrivalPending());
}

// With nothing plugged, no status query runs, so the battery stays at 10, the value it holds
// before any reply, and the first arrival stays pending.
TEST_F(DeviceFixture, WithoutMouseNothingIsQueriedAndNoHealthTimer) {
    mouse.unplug(0x5B2E);
    mouse.unplug(0x5B2F);
    start();
    EXPECT_FALSE(session->link().connected());
    EXPECT_EQ(host.timers.count(timer::kDeviceHealth), 0u);
    EXPECT_EQ(session->status().battery, 10);
    EXPECT_TRUE(session->link().firstArrivalPending());
}

TEST_F(DeviceFixture, ChangeReportUpdatesProfileAndSendsNothingBack) {
    start();
    // Presses made before the reader has opened its interface are lost: wait until it reports.
    syncReader(1);
    // The polling press posts first; taking that post here leaves only the DPI press's post for
    // the next take.
    ASSERT_TRUE(mouse.pressPollingButton(4));
    ASSERT_TRUE(host.takePost());
    ASSERT_TRUE(mouse.pressDpiButton(3));
    const auto post = host.takePost();
    ASSERT_TRUE(post);
    const auto [polling, level] = *post;
    EXPECT_EQ(polling, 4);
    EXPECT_EQ(level, 3);
    // Mouse level 3 becomes profile level 2, so the profile counts levels one lower than the
    // report. Polling code 4 maps to index 1 and the name "250Hz".
    session->ApplyDeviceChange(polling, level);
    EXPECT_EQ(profile().currentDpiLevel, 2);
    EXPECT_EQ(profile().pollingRateValue, (std::array<uint8_t, 3>{1, 0, 0}));
    EXPECT_EQ(profile().pollingRateName, u"250Hz");
    EXPECT_EQ(host.workingPosition, 2);
    // The applied change already matches what the mouse holds, so the upload finds nothing to
    // send, and the mouse's own change is not echoed back.
    session->ScheduleUpload(kUploadAll);
    runUpload();
    EXPECT_TRUE(sets().empty());
}

TEST_F(DeviceFixture, ChangeReportOfLevelZeroKeepsTheLevel) {
    start();
    profile().currentDpiLevel = 4;
    // Level 0 in a change report leaves the stored level at 4, while polling code 8 still sets the
    // rate name to "125Hz".
    session->ApplyDeviceChange(8, 0);
    EXPECT_EQ(profile().currentDpiLevel, 4);
    EXPECT_EQ(profile().pollingRateName, u"125Hz");
}

TEST_F(DeviceFixture, NewSensorResetsAllProfilesAndRewritesTheirFiles) {
    for (auto& p : model.profiles)
        p.xySetting[0] = 33;
    start();
    // Sensor code 0x60 gives id 0x3360. The change is counted once, and both settings entries are
    // rewritten.
    mouse.setSensorCode(0x60);
    session->QueryStatus();
    EXPECT_EQ(model.sensorId, 0x3360);
    EXPECT_EQ(host.sensorChanges, 1);
    EXPECT_EQ(model.settings.entry(0).value, u"0x3360");
    EXPECT_EQ(model.settings.entry(1).value, u"0xCC9F");
    // All five slots drop from step 33 to the reset value 3. Reloading each file into a fresh
    // model shows that the files were rewritten too, not only the profiles in memory.
    for (int slot = 0; slot < 5; ++slot) {
        EXPECT_EQ(model.profiles[slot].xySetting[0], 3) << slot;
        ConfigModel reread;
        reread.dataDirectory = model.dataDirectory;
        reread.settings = model.settings;
        ASSERT_TRUE(LoadProfileFile(reread, slot, model.profilePath(slot)));
        EXPECT_EQ(reread.profiles[slot].xySetting[0], 3) << slot;
    }
}

TEST_F(DeviceFixture, StatusReplyCases) {
    start();
    struct Case {
        uint8_t sensor, battery, charging;
        uint16_t wantSensor;
        uint8_t wantBattery, wantCharging;
    };
    // Byte 15 carries the sensor code, byte 18 the battery and byte 19 the charging state. Code
    // 0x00 is unknown and keeps 0x3325, and charging state 2 reports the battery as 100. Charging
    // state 7 becomes 0.
    const Case cases[] = {
        {0x00, 37, 2, 0x3325, 100, 2},  // unknown code: sensor kept; full shows 100 %
        {0x25, 55, 1, 0x3325, 55, 1},
        {0x25, 180, 0, 0x3325, 180, 0},  // the display, not the reply, clamps above 100
        {0x25, 40, 7, 0x3325, 40, 0},
    };
    for (const auto& c : cases) {
        Report reply{};
        reply[0] = 0x0C, reply[2] = 0x20, reply[6] = 0x0F;
        reply[15] = c.sensor, reply[18] = c.battery, reply[19] = c.charging;
        session->HandleStatusReply(reply);
        EXPECT_EQ(model.sensorId, c.wantSensor);
        EXPECT_EQ(session->status().battery, c.wantBattery);
        EXPECT_EQ(session->status().charging, c.wantCharging);
    }
    // Without 0x0C in byte 0 and 0x0F in byte 6 the reply is dropped: the battery keeps the 40 of
    // the last case and no sensor change is counted.
    Report invalid{};
    invalid[2] = 0x20, invalid[6] = 0, invalid[18] = 3;
    session->HandleStatusReply(invalid);
    EXPECT_EQ(session->status().battery, 40);
    EXPECT_EQ(host.sensorChanges, 0);
}

TEST_F(DeviceFixture, UnpluggingOneOfTwoKeepsRunningTheLastEnds) {
    start();
    // Losing 0x5B2E is Handled and sets the check counter to 19, and sending moves to 0x5B2F's
    // feature handle.
    mouse.unplug(0x5B2E);
    EXPECT_EQ(session->OnDeviceChange(Notice::Removal), NoticeResult::Handled);
    EXPECT_EQ(session->statusCheckCounter(), 19);
    EXPECT_EQ(session->link().sendHandle(), session->link().featureHandle(1));
    mouse.unplug(0x5B2F);
    // The notice after 0x5B2F also leaves reports LastRemoved and makes the first arrival pending
    // again. A further removal with nothing left is Ignored.
    EXPECT_EQ(session->OnDeviceChange(Notice::Removal), NoticeResult::LastRemoved);
    EXPECT_TRUE(session->link().firstArrivalPending());
    EXPECT_EQ(session->OnDeviceChange(Notice::Removal), NoticeResult::Ignored);
}

TEST_F(DeviceFixture, ArrivalWhileBothPresentDoesNotRescan) {
    start();
    host.timers.clear();
    // With both products already present, an arrival notice is Ignored and arms no timer, so no
    // rescan follows.
    EXPECT_EQ(session->OnDeviceChange(Notice::Arrival), NoticeResult::Ignored);
    EXPECT_TRUE(host.timers.empty());
}

// Product 0x5B2E with its input and feature collections in separate nodes comes back feature
// node first: it is present without a reader until its input node arrives, and that arrival
// starts the reader although both products are present.
TEST_F(DeviceFixture, ArrivalOfALateInputNodeStartsItsReader) {
    hid::VirtualMouse separate(clock, hid::MouseConfig::factory(), hid::VendorNodes::Separate);
    // The fixture's session is replaced by one over the mouse that gives 0x5B2E separate nodes.
    session = std::make_unique<DeviceSession>(model, library, separate, clock, host);
    session->Start();
    separate.unplug(0x5B2E);
    // The reader ends on its own once its node is gone; the wait is bounded at 400 rounds of 5 ms.
    for (int i = 0; i < 400 && session->link().readerRunning(0); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(session->OnDeviceChange(Notice::Removal), NoticeResult::Handled);
    for (const char* node : {"mouse", "keys", "feature"}) {
        separate.plug(0x5B2E, node);
        session->OnDeviceChange(Notice::Arrival);
    }
    ASSERT_TRUE(session->link().present(0) && session->link().present(1));
    EXPECT_FALSE(session->link().readerRunning(0));

    // Although both products are present, the input node's arrival is Handled, because it is the
    // only way this reader can start.
    separate.plug(0x5B2E, "input");
    EXPECT_EQ(session->OnDeviceChange(Notice::Arrival), NoticeResult::Handled);
    EXPECT_TRUE(session->link().readerRunning(0));
    // The reader takes the mouse's change once it has its node open.
    bool arrived = false;
    // Presses are repeated for up to two seconds, since a press made before the reader opens its
    // node is lost.
    for (int i = 0; i < 200 && !arrived; ++i) {
        separate.pressDpiButton(4);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        arrived = host.hasPost();
    }
    EXPECT_TRUE(arrived) << "the mouse's own change is lost";
    // The session refers to the local `separate`, which is destroyed before the fixture's member,
    // so the session goes first.
    session.reset();
}

TEST_F(DeviceFixture, HealthTickQueriesEveryTwentyFirstTick) {
    start();
    mouse.clearLog();
    // From counter 0, twenty ticks send nothing. The twenty-first sends one status query (0x20)
    // and puts the counter back to 0.
    session->setStatusCheckCounter(0);
    for (int tick = 0; tick < 20; ++tick)
        session->OnHealthTick();
    EXPECT_TRUE(sets().empty());
    session->OnHealthTick();
    EXPECT_EQ(sentCommands(), std::vector<uint8_t>{0x20});
    EXPECT_EQ(session->statusCheckCounter(), 0);
}

TEST_F(DeviceFixture, RestoreKeepsNameResetsSlotAndSendsThroughSecondProductOnly) {
    start();
    model.settings.SetCurrentProfile(2);
    ProfileRecord& p = model.profiles[2];
    p.setValue(kProfileName, u"Renamed");
    p.dpiOffOnFlag = 0x03;
    p.pollingRateValue[0] = 0;
    model.profiles[1].dpiOffOnFlag = 0x01;
    const std::string otherFile = readBytes(model.profilePath(1));
    mouse.clearLog();

    // The restore goes out as one 0x0F report through 0x5B2F, with byte 1 at 0x00 while 0x5B2E is
    // open, and 0xFF in byte 7.
    session->RestoreFactorySettings();

    const auto reports = sets();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].product, 0x5B2F);
    EXPECT_EQ(reports[0].bytes[1], 0x00);  // 0x5B2E is open as well
    EXPECT_EQ(reports[0].bytes[2], 0x0F);
    EXPECT_EQ(reports[0].bytes[7], 0xFF);
    // The restore keeps the name, turns all six levels on (0x3F) and sets polling index 3. Slot
    // 1's flag and file bytes are left as they were.
    EXPECT_EQ(p.value(kProfileName), u"Renamed");
    EXPECT_EQ(p.dpiOffOnFlag, 0x3F);
    EXPECT_EQ(p.pollingRateValue[0], 3);
    EXPECT_EQ(model.profiles[1].dpiOffOnFlag, 0x01);
    EXPECT_EQ(readBytes(model.profilePath(1)), otherFile);
    ConfigModel reread;
    reread.dataDirectory = model.dataDirectory;
    reread.settings = model.settings;
    // Slot 2's file is rewritten, and reloading it gives back the kept name.
    ASSERT_TRUE(LoadProfileFile(reread, 2, model.profilePath(2)));
    EXPECT_EQ(reread.profiles[2].value(kProfileName), u"Renamed");
    // Shadows primed: an edit of one level sends only that.
    mouse.clearLog();
    p.xySetting[0] = 12;
    session->ScheduleUpload(kUploadPerformance);
    runUpload();
    EXPECT_EQ(sentCommands(), std::vector<uint8_t>{0x05});
}

TEST_F(DeviceFixture, RestoreWithOnlyFirstProductSendsNothing) {
    mouse.unplug(0x5B2F);
    start();
    // The restore is sent only through 0x5B2F, so with that product absent nothing goes out.
    session->RestoreFactorySettings();
    EXPECT_TRUE(sets().empty());
}

// The restore report that did not reach the mouse (no 0x5B2F, or its handle failing) leaves the
// mouse as it was: the reset profile is then uploaded like any change, so both agree again.
TEST_F(DeviceFixture, RestoreThatDidNotReachTheMouseUploadsTheResetProfile) {
    // In the first case the removal is delivered; in the second, 0x5B2F is gone, but its handle
    // just fails.
    const std::pair<const char*, bool> cases[] = {
        {"0x5B2F not there", true},
        {"0x5B2F gone without a notice yet", false},
    };
    for (const auto& [what, noticed] : cases) {
        SCOPED_TRACE(what);
        mouse.plug(0x5B2F);
        start();
        profile().pollingRateValue[0] = 2;
        profile().dpiOffOnFlag = 0x07;
        session->ScheduleUpload(kUploadPerformance);
        runUpload();
        // This upload puts polling code 2 on the mouse, so the restore has something to undo.
        ASSERT_EQ(mouse.config().pollingCode, 2);
        mouse.unplug(0x5B2F);
        if (noticed) session->OnDeviceChange(Notice::Removal);
        runUpload();

        session->RestoreFactorySettings();
        // The reset profile has polling index 3. The upload that follows then brings the mouse to
        // match the reset profile, and code 2 does not survive.
        EXPECT_EQ(profile().pollingRateValue[0], 3);
        runUpload();
        EXPECT_EQ(mouse.config(), expectedMouse(model, mouse.config()));
        EXPECT_NE(mouse.config().pollingCode, 2);
    }
}

// Whatever order and timing the notices come in, the one handled after the last product left
// ends the program; notices while no mouse was ever there end nothing.
TEST_F(DeviceFixture, LastProductGoneEndsTheProgramInAnyOrderOfNotices) {
    struct Script {
        const char* what;
        // Each step begins with "unplug" or "plug" and ends in "2e" or "2f", or is one of "notice
        // arrival", "notice removal", "scan" or "deliver". Any other step delivers the oldest
        // queued notice.
        std::vector<std::string> steps;  // unplug/plug a product, deliver a notice, scan
        bool mouseAtStart = true;
        bool ends = true;
    };
    const Script scripts[] = {
        {"one by one", {"unplug 2e", "deliver", "unplug 2f", "deliver"}},
        {"arrival handled after both left",
         {"unplug 2e", "deliver", "plug 2e", "unplug 2f", "unplug 2e"}},
        {"every notice late", {"unplug 2e", "plug 2e", "unplug 2f", "unplug 2e"}},
        {"a scan found nothing before the notice",
         {"unplug 2e", "deliver", "unplug 2f", "scan", "deliver"}},
        {"replugged in time", {"unplug 2f", "unplug 2e", "plug 2e", "deliver"}, true, false},
        {"no mouse ever", {"notice arrival", "notice removal"}, false, false},
        {"mouse came and went", {"notice arrival", "plug 2e", "deliver", "unplug 2e"}, false},
    };
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.what);
        // Each script starts with both products plugged, or both unplugged when the mouse is
        // absent at start.
        for (uint16_t product : {0x5B2E, 0x5B2F}) {
            if (script.mouseAtStart) {
                mouse.plug(product);
            } else {
                mouse.unplug(product);
            }
        }
        start();
        std::deque<Notice> queued;
        std::vector<NoticeResult> results;
        // Notices wait in arrival order, and each delivery hands the oldest one to the session and
        // records the result.
        auto deliver = [&] {
            results.push_back(session->OnDeviceChange(queued.front()));
            queued.pop_front();
        };
        for (const std::string& step : script.steps) {
            // Any step not ending in "2e" acts on 0x5B2F; for steps with no product the value is
            // unused.
            const uint16_t product = step.ends_with("2e") ? 0x5B2E : 0x5B2F;
            if (step.starts_with("unplug")) {
                mouse.unplug(product);
                queued.push_back(Notice::Removal);
            } else if (step.starts_with("plug")) {
                mouse.plug(product);
                queued.push_back(Notice::Arrival);
            } else if (step == "notice arrival") {
                queued.push_back(Notice::Arrival);
            } else if (step == "notice removal") {
                queued.push_back(Notice::Removal);
            } else if (step == "scan") {
                // A scan outside a notice lets the session see an empty bus before the pending
                // removal is delivered.
                session->ConnectDevices();
            } else {
                deliver();
            }
        }
        // Notices still queued at the end are delivered in order, so late notices count as well.
        while (!queued.empty())
            deliver();
        // The program ends when any delivered notice returned LastRemoved.
        const bool ended =
            std::find(results.begin(), results.end(), NoticeResult::LastRemoved) != results.end();
        EXPECT_EQ(ended, script.ends);
    }
}

}  // namespace
}  // namespace vexmo::test

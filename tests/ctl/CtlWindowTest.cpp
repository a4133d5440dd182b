// vexmoctl beside the running window: the request goes through the instance lock's channel to
// the window, which applies it with its own handlers, shows it, sends it and alone saves it.
#include "app/CtlWindowTarget.h"
#include "app/ProgramFixture.h"
#include "ctl/CtlProtocol.h"
#include "ctl/CtlStandalone.h"
#include "platform/InstancePaths.h"
#include "settings/ProfileFile.h"

#include <cstdio>
#include <filesystem>

namespace vexmo::test {
namespace {

using platform::test::TestWindow;

class CtlWindowTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        start();
        services.advance(1000);
        mouse.clearLog();
        first = services.claimInstance(platform::kInstanceLockName);
        target = std::make_unique<CtlWindowTarget>(*window);
        first->onRequest([this](const std::string& line, platform::InstanceLock::Reply reply) {
            target->Take(line, std::move(reply));
        });
    }
    // What vexmoctl does when the lock is taken: one request line, one reply line.
    CtlResult send(std::vector<std::string> args, bool json = false) {
        const auto later = services.claimInstance(platform::kInstanceLockName);
        EXPECT_FALSE(later->isFirst());
        const auto reply = later->request(EncodeRequest({std::move(args), json}));
        EXPECT_TRUE(reply.has_value());
        const auto result = DecodeReply(reply.value_or(""));
        EXPECT_TRUE(result.has_value()) << reply.value_or("");
        return result.value_or(CtlResult{-1, {}, {}});
    }
    bool fileHas(const std::string& line) {
        return readBytes(file("default0.psf")).find(utf16le(line)) != std::string::npos;
    }

    std::unique_ptr<platform::InstanceLock> first;
    std::unique_ptr<CtlWindowTarget> target;
};

TEST_F(CtlWindowTest, DpiLevelReachesTheMouseThroughTheWindowWhichShowsAndAloneSavesIt) {
    const CtlResult result = send({"dpi", "level", "3"});
    EXPECT_EQ(result.code, kCtlDone) << result.err;
    // Shown at once, as a click would show it.
    EXPECT_EQ(window->display().workingDpiPosition(), 2);
    EXPECT_EQ(profile().currentDpiLevel, 2);
    EXPECT_FALSE(fileHas("CurrentDPILevelValue=02"));
    // Sent by the window's upload timer.
    services.advance(100);
    EXPECT_EQ(sentCommands(), std::vector<uint8_t>{0x05});
    EXPECT_EQ(mouse.config().activeLevel(), 3);
    // Written by the window's deferred save.
    EXPECT_FALSE(fileHas("CurrentDPILevelValue=02"));
    services.advance(10000);
    EXPECT_TRUE(fileHas("CurrentDPILevelValue=02"));
}

// A stream of changes from vexmoctl, each request sent 30 ms after the last answer as a shell
// loop would: a request that arrives while an upload's progress window is open waits until it
// has closed, so none is served inside it and no progress window ever opens inside another; all
// are answered in order and every change is saved.
TEST_F(CtlWindowTest, RequestsTakeTheirTurnAndNeverNest) {
    constexpr int kRequests = 60;
    const auto colour = [](int n) {
        char text[8];
        std::snprintf(text, sizeof text, "%02x%02x%02x", n * 4 % 256, 255 - n, n % 7 * 30);
        return std::string(text);
    };
    const auto progressOpen = [this] { return windowsNamed("CProgressBarDlg"); };
    int answered = 0;
    size_t mostProgress = 0;
    size_t answeredInsideProgress = 0;
    std::function<void(int)> sendFrom = [&](int n) {
        const std::string level = std::to_string(n % 6 + 1);
        services.sendRequestAfter(30, platform::kInstanceLockName,
                                  EncodeRequest({{"dpi", "colour", level, colour(n)}, false}),
                                  [&, n](std::optional<std::string> reply) {
                                      ASSERT_TRUE(reply.has_value());
                                      const auto result = DecodeReply(*reply);
                                      ASSERT_TRUE(result.has_value());
                                      EXPECT_EQ(result->code, kCtlDone) << result->err;
                                      EXPECT_EQ(answered, n);  // in order
                                      ++answered;
                                      if (progressOpen() != 0) ++answeredInsideProgress;
                                      if (n + 1 < kRequests) sendFrom(n + 1);
                                  });
    };
    for (int n = 0; n < 4 * kRequests; ++n) {
        services.onModal("CProgressBarDlg", [&](TestWindow&) {
            mostProgress = std::max(mostProgress, progressOpen());
        });
    }
    sendFrom(0);
    for (int waited = 0; answered < kRequests && waited < 600; ++waited)
        services.advance(1000);
    EXPECT_EQ(answered, kRequests);
    EXPECT_EQ(answeredInsideProgress, 0u);
    EXPECT_EQ(mostProgress, 1u);
    EXPECT_EQ(window->queuedRequests(), 0u);
    services.advance(11000);
    ProfileRecord saved;
    ASSERT_TRUE(ReadProfileFile(saved, file("default0.psf")));
    for (int n = kRequests - 6; n < kRequests; ++n) {
        const std::string c = colour(n);
        const auto byte = [&c](int i) {
            return static_cast<uint8_t>(std::stoi(c.substr(i, 2), nullptr, 16));
        };
        EXPECT_EQ(saved.dpiLevelIndication[n % 6], makeColour(byte(0), byte(2), byte(4))) << n;
        EXPECT_EQ(profile().dpiLevelIndication[n % 6], saved.dpiLevelIndication[n % 6]);
    }
}

// A profile import through the window into a folder that cannot be written: vexmoctl learns it
// (status 1, the file named), and the window keeps the import due and writes it once it can.
TEST_F(CtlWindowTest, ImportThatCannotBeSavedIsToldAndWrittenLater) {
    namespace fs = std::filesystem;
    ProfileRecord imported = window->model().profiles[1];
    imported.setValue(kProfileName, u"From a file");
    const std::string path = dir.dir() + "in.psf";
    ASSERT_TRUE(SaveProfileFile(imported, path));
    services.advance(11000);
    const std::string config = dir.dir() + "config";
    fs::rename(config, dir.dir() + "away");
    const CtlResult result = send({"profile", "import", "2", path});
    EXPECT_EQ(result.code, kCtlRefused);
    EXPECT_NE(result.err.find(file("default1.psf")), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("profile 2 was imported"), std::string::npos) << result.err;
    EXPECT_TRUE(window->savePending());
    EXPECT_EQ(window->model().profiles[1], imported);

    // While the window cannot save, changes are told too.
    const CtlResult change = send({"dpi", "level", "2"});
    EXPECT_EQ(change.code, kCtlRefused);
    EXPECT_NE(change.err.find("keeps trying"), std::string::npos) << change.err;

    fs::rename(dir.dir() + "away", config);
    services.advance(11000);
    EXPECT_FALSE(window->savePending());
    ProfileRecord onDisk;
    ASSERT_TRUE(ReadProfileFile(onDisk, file("default1.psf")));
    EXPECT_EQ(onDisk, imported);
    EXPECT_EQ(send({"dpi", "level", "3"}).code, kCtlDone);
}

// vexmoctl's import takes the window's own path: into the current profile the window shows it,
// saves it at once and the mouse receives what differs; the rules the window keeps are kept and
// told on stderr, with no dialog in the window.
TEST_F(CtlWindowTest, ImportIntoTheCurrentProfileReachesTheMouse) {
    ProfileRecord slower = profile();
    slower.pollingRateValue = {1, 0, 0};  // 250 Hz
    slower.pollingRateName = u"250Hz";
    slower.setValue(kPowerDownTime, u"-5");
    const std::string path = dir.dir() + "slower.psf";
    ASSERT_TRUE(SaveProfileFile(slower, path));
    const CtlResult result = send({"profile", "import", "1", path});
    EXPECT_EQ(result.code, kCtlDone) << result.err;
    EXPECT_NE(result.err.find("PowerDownTime \"-5\""), std::string::npos) << result.err;
    EXPECT_EQ(profile().pollingRateValue[0], 1);
    EXPECT_EQ(profile().number(kPowerDownTime), 3);
    EXPECT_EQ(window->display().selectedPollingIndex(), 1);
    ProfileRecord onDisk;
    ASSERT_TRUE(ReadProfileFile(onDisk, file("default0.psf")));
    EXPECT_EQ(onDisk, profile());
    services.advance(1000);  // the upload goes out in paced steps
    EXPECT_EQ(sentCommands(), (std::vector<uint8_t>{0x07, 0x0B}));
    EXPECT_EQ(mouse.config().pollingCode, 4);
    EXPECT_EQ(mouse.config().powerDownTime, 3);
    EXPECT_EQ(windowsNamed("CAttentionDlg"), 0u);

    // A deleted profile takes nothing, and shows and exports nothing.
    mouse.clearLog();
    const ProfileRecord slot4 = window->model().profiles[3];
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"profile", "import", "4", path},
          {"profile", "export", "4", dir.dir() + "four.psf"},
          {"show", "--profile", "4"}}) {
        const CtlResult refused = send(args);
        EXPECT_EQ(refused.code, kCtlRefused) << args[1];
        EXPECT_NE(refused.err.find("profile 4 is not in the list"), std::string::npos)
            << refused.err;
    }
    EXPECT_EQ(window->model().profiles[3], slot4);
    EXPECT_FALSE(std::filesystem::exists(dir.dir() + "four.psf"));
    services.advance(100);
    EXPECT_EQ(sentCommands(), std::vector<uint8_t>{});
}

// A file name that is no UTF-8 reaches the window as the bytes given.
TEST_F(CtlWindowTest, AFileNameThatIsNoUtf8IsExportedAsGiven) {
    const std::string name = "caf\xE9 %41.psf";
    CtlRequest request{{"profile", "export", "2", name}, false};
    MakeFileOperandsAbsolute(request, dir.dir());
    const CtlResult result = send(request.args);
    EXPECT_EQ(result.code, kCtlDone) << result.err;
    ProfileRecord exported;
    EXPECT_TRUE(ReadProfileFile(exported, dir.dir() + name));
    EXPECT_EQ(exported, window->model().profiles[1]);
}

TEST_F(CtlWindowTest, ReadingGoesToTheWindowsState) {
    profile().setPowerDownTime(9);  // not saved yet: only the window knows it
    const CtlResult shown = send({"show"}, true);
    ASSERT_EQ(shown.code, kCtlDone);
    EXPECT_NE(shown.out.find("\"sleep\":9"), std::string::npos) << shown.out;
}

TEST_F(CtlWindowTest, TheWindowRefusesBadInputAndSendsNothing) {
    const CtlResult result = send({"dpi", "set", "1", "99999"});
    EXPECT_EQ(result.code, kCtlRefused);
    EXPECT_NE(result.err.find("200 to 10000"), std::string::npos) << result.err;
    services.advance(11000);
    EXPECT_EQ(sentCommands(), std::vector<uint8_t>{});
    EXPECT_FALSE(window->savePending());
}

TEST_F(CtlWindowTest, ARequestOfAnotherVersionOrNoRequestIsRefused) {
    const auto later = services.claimInstance(platform::kInstanceLockName);
    const std::pair<std::string, std::string> cases[] = {
        {R"({"vexmoctl":1,"args":["status"]})", "another version"},
        {"status", "did not understand"},
        {R"({"vexmoctl":2,"args":[3]})", "did not understand"},
        {R"({"vexmoctl":2,"args":["status"],"deadline":-5})", "did not understand"},
        {R"({"vexmoctl":2,"args":["status"],"deadline":"soon"})", "did not understand"},
        {R"({"vexmoctl":2,"args":["status"],"deadline":1.5})", "did not understand"},
    };
    for (const auto& [line, reason] : cases) {
        const auto reply = DecodeReply(later->request(line).value_or(""));
        ASSERT_TRUE(reply.has_value()) << line;
        EXPECT_EQ(reply->code, kCtlRefused) << line;
        EXPECT_NE(reply->err.find(reason), std::string::npos) << reply->err;
    }
}

// The tool gives up when its deadline passes without word from the window; a request the window
// reaches only after that (it was stopped, say) is not carried out, and says so.
TEST_F(CtlWindowTest, ARequestPastItsDeadlineIsNotCarriedOut) {
    const auto later = services.claimInstance(platform::kInstanceLockName);
    ASSERT_NE(profile().currentDpiLevel, 2);
    const int before = profile().currentDpiLevel;
    const std::string late = EncodeRequest({{"dpi", "level", "3"}, false}, services.nowMs() + 5000);
    services.sleep(6000);  // the window was stopped; the request waited unread
    const auto refused = DecodeReply(later->request(late).value_or(""));
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->code, kCtlNoAnswer);
    EXPECT_NE(refused->err.find("not carried out"), std::string::npos) << refused->err;
    EXPECT_EQ(profile().currentDpiLevel, before);
    services.advance(11000);
    EXPECT_EQ(sentCommands(), std::vector<uint8_t>{});
    EXPECT_FALSE(fileHas("CurrentDPILevelValue=02"));
    // In time it is.
    const std::string inTime =
        EncodeRequest({{"dpi", "level", "3"}, false}, services.nowMs() + 5000);
    EXPECT_EQ(DecodeReply(later->request(inTime).value_or(""))->code, kCtlDone);
    EXPECT_EQ(profile().currentDpiLevel, 2);
}

// A request that waits for its turn behind an upload's progress window past its deadline (the
// tool has given up by then) is not carried out when its turn comes.
TEST_F(CtlWindowTest, ARequestWhoseDeadlinePassedWhileItWaitedItsTurnIsNotCarriedOut) {
    std::optional<std::string> lateReply;
    bool progressShown = false;
    ASSERT_NE(profile().currentDpiLevel, 2);
    const int before = profile().currentDpiLevel;
    services.onModal("CProgressBarDlg", [&](TestWindow&) {
        progressShown = true;
        services.sendRequestAfter(
            0, platform::kInstanceLockName,
            EncodeRequest({{"dpi", "level", "3"}, false}, services.nowMs() + 10),
            [&](std::optional<std::string> reply) { lateReply = std::move(reply); });
    });
    EXPECT_EQ(send({"dpi", "colour", "1", "00ff00"}).code, kCtlDone);
    for (int waited = 0; !lateReply && waited < 100; ++waited)
        services.advance(100);
    ASSERT_TRUE(progressShown);
    ASSERT_TRUE(lateReply.has_value());
    EXPECT_EQ(DecodeReply(*lateReply)->code, kCtlNoAnswer);
    EXPECT_EQ(profile().currentDpiLevel, before);
    services.advance(11000);
    EXPECT_FALSE(fileHas("CurrentDPILevelValue=02"));
}

// A DPI switch goes through the window's page write (an odd debounce loses 1, a wake-up value 2
// becomes 0); the tool alone makes the same profile file from the same files.
TEST_F(CtlWindowTest, TheToolAloneWritesTheProfileTheWindowWrites) {
    profile().setNumber(kKeyDebounce, 13);
    profile().setNumber(kMotionWakeup, 2);
    window->armDeferredSave();
    services.advance(10000);
    // The tool's own data folder, holding the same profile.
    TempDir other;
    ManualClock otherClock;
    hid::VirtualMouse otherMouse(otherClock);
    const auto runTool = [&](std::vector<std::string> args) {
        CtlStandalone tool({other.dir(), "en_US"}, otherMouse, otherClock);
        return tool.Run({std::move(args), false});
    };
    ASSERT_EQ(runTool({"show"}).code, kCtlDone);
    writeBytes(other.dir() + "config/default0.psf", readBytes(file("default0.psf")));

    ASSERT_EQ(send({"dpi", "disable", "2"}).code, kCtlDone);
    services.advance(11000);
    const std::string byWindow = readBytes(file("default0.psf"));

    ASSERT_EQ(runTool({"dpi", "disable", "2"}).code, kCtlDone);
    const std::string byTool = readBytes(other.dir() + "config/default0.psf");
    EXPECT_TRUE(byWindow.find(utf16le("KeyDebounce=12")) != std::string::npos);
    EXPECT_TRUE(byTool == byWindow) << "the tool and the window wrote different profiles";
    EXPECT_EQ(otherMouse.config(), mouse.config());
}

}  // namespace
}  // namespace vexmo::test

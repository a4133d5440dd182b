// vexmoctl beside the running window: the request goes through the instance lock's channel to
// the window, which applies it with its own handlers, shows it, sends it and alone saves it.
#include "app/CtlWindowTarget.h"
#include "app/ProgramFixture.h"
#include "ctl/CtlProtocol.h"
#include "ctl/CtlStandalone.h"
#include "platform/InstancePaths.h"

namespace vexmo::test {
namespace {

class CtlWindowTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        start();
        services.advance(1000);
        mouse.clearLog();
        first = services.claimInstance(platform::kInstanceLockName);
        target = std::make_unique<CtlWindowTarget>(*window);
        first->onRequest([this](const std::string& line) { return target->Answer(line); });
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
        {R"({"vexmoctl":2,"args":["status"]})", "another version"},
        {"status", "did not understand"},
        {R"({"vexmoctl":1,"args":[3]})", "did not understand"},
    };
    for (const auto& [line, reason] : cases) {
        const auto reply = DecodeReply(later->request(line).value_or(""));
        ASSERT_TRUE(reply.has_value()) << line;
        EXPECT_EQ(reply->code, kCtlRefused) << line;
        EXPECT_NE(reply->err.find(reason), std::string::npos) << reply->err;
    }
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

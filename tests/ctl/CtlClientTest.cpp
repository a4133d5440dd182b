// The request and reply over a real local socket, as between vexmoctl and the window: the
// request carries its deadline, the window's word that it took the request decides what the
// tool may say about a request that got no answer, and only a private socket is used.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

#include "ctl/CtlClient.h"
#include "ctl/CtlProtocol.h"
#include "platform/LocalSocket.h"
#include "settings/TestFiles.h"

namespace vexmo::test {
namespace {

using platform::MonotonicMs;

// A window stand-in on its own thread: takes one connection, reads the request line, writes what
// it is told to, then waits until the tool has gone.
class FakeWindow {
public:
    explicit FakeWindow(const std::string& path, mode_t mode = 0600) {
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::chmod(path.c_str(), mode);
        EXPECT_EQ(::listen(listener_, 1), 0);
    }
    ~FakeWindow() {
        if (thread_.joinable()) thread_.join();
        ::close(listener_);
    }
    void Answer(std::string answer) {
        thread_ = std::thread([this, answer = std::move(answer)] {
            if (!platform::WaitFor(listener_, POLLIN, 10000)) return;
            const int connection = ::accept(listener_, nullptr, nullptr);
            char c = 0;
            while (::read(connection, &c, 1) == 1) {
                received_ += c;
                if (c == '\n') break;
            }
            if (!answer.empty()) [[maybe_unused]]
                const ssize_t n = ::write(connection, answer.data(), answer.size());
            // Until the tool has gone (or given up).
            while (platform::WaitFor(connection, POLLIN, 10000) && ::read(connection, &c, 1) == 1) {
            }
            ::close(connection);
        });
    }
    const std::string& received() {
        if (thread_.joinable()) thread_.join();
        return received_;
    }
    // A connection was made and not yet taken.
    bool connectionWaiting() const { return platform::WaitFor(listener_, POLLIN, 0); }

private:
    int listener_ = -1;
    std::thread thread_;
    std::string received_;
};

TEST(CtlClient, TheRequestCarriesItsDeadlineAndTheAnswerComesAfterTheWordItWasTaken) {
    TempDir dir;
    FakeWindow window(dir.file("socket"));
    window.Answer(EncodeTaken() + EncodeReply({kCtlNoMouse, "json\n", "no mouse\n"}));
    const int64_t deadline = MonotonicMs() + 10000;
    const CtlSendResult sent =
        SendToWindow(dir.file("socket"), {{"dpi", "level", "3"}, true}, deadline, 10000);
    EXPECT_EQ(window.received(), R"({"args":["dpi","level","3"],"deadline":)" +
                                     std::to_string(deadline) +
                                     R"(,"json":true,"vexmoctl":2})"
                                     "\n");
    ASSERT_EQ(sent.outcome, CtlSendOutcome::Answered);
    EXPECT_EQ(sent.result.code, kCtlNoMouse);
    EXPECT_EQ(sent.result.out, "json\n");
    EXPECT_EQ(sent.result.err, "no mouse\n");
    bool mismatch = true;
    int64_t decoded = 0;
    ASSERT_TRUE(DecodeRequest(window.received(), &mismatch, &decoded).has_value());
    EXPECT_FALSE(mismatch);
    EXPECT_EQ(decoded, deadline);
}

// What the tool may say when no answer comes: a request the window never said it took was not
// carried out (and never will be); one it took is being carried out.
TEST(CtlClient, WithoutAnAnswerTheWordThatItWasTakenTellsWhatHappened) {
    struct Case {
        const char* what;
        std::string window;  // what the window writes after the request
        CtlSendOutcome outcome;
    };
    const Case cases[] = {
        {"a refusal without the word", EncodeReply({kCtlRefused, {}, "no\n"}),
         CtlSendOutcome::Answered},
        {"silence", "", CtlSendOutcome::NotTaken},
        {"the word, then silence", EncodeTaken(), CtlSendOutcome::TakenNoAnswer},
        {"the word and half an answer", EncodeTaken() + R"({"vexmoctl":2,"co)",
         CtlSendOutcome::TakenNoAnswer},
        {"garbage", "\x01\x02 nonsense\n", CtlSendOutcome::NotTaken},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        FakeWindow window(dir.file("socket"));
        window.Answer(c.window);
        const CtlSendResult sent =
            SendToWindow(dir.file("socket"), {{"status"}, false}, MonotonicMs() + 200, 200);
        EXPECT_EQ(sent.outcome, c.outcome);
    }
}

// Only this user's private socket is spoken to; nothing listening is told apart.
TEST(CtlClient, ASocketOthersCouldReachIsNotUsed) {
    TempDir dir;
    EXPECT_EQ(
        SendToWindow(dir.file("nobody"), {{"status"}, false}, MonotonicMs() + 1000, 0).outcome,
        CtlSendOutcome::NoServer);
    FakeWindow open(dir.file("open"), 0666);
    const CtlSendResult sent =
        SendToWindow(dir.file("open"), {{"status"}, false}, MonotonicMs() + 1000, 0);
    EXPECT_EQ(sent.outcome, CtlSendOutcome::Unsafe);
    EXPECT_NE(sent.problem.find("mode 0666"), std::string::npos) << sent.problem;
    EXPECT_FALSE(open.connectionWaiting());
}

}  // namespace
}  // namespace vexmo::test

// The request and reply over a real local socket, as between vexmoctl and the window.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <QLocalServer>

#include <cstdio>
#include <thread>

#include "ctl/CtlClient.h"
#include "ctl/CtlProtocol.h"
#include "settings/TestFiles.h"

namespace vexmo::test {
namespace {

// A plain Unix socket on its own thread stands for the window's server (Qt objects stay on the
// test's thread).
TEST(CtlClient, ARequestIsAnsweredOverTheSocket) {
    TempDir dir;
    const std::string path = dir.file("socket");
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    std::string received;
    std::thread server([&] {
        const int connection = ::accept(listener, nullptr, nullptr);
        if (connection < 0) return;
        char c = 0;
        while (::read(connection, &c, 1) == 1) {
            received += c;
            if (c == '\n') break;
        }
        const std::string reply = AnswerRequestLine(received, [](auto& request) {
            return CtlResult{kCtlNoMouse, request.json ? "json\n" : "text\n", "no mouse\n"};
        });
        [[maybe_unused]] const ssize_t n = ::write(connection, reply.data(), reply.size());
        ::close(connection);
    });
    const CtlSendResult sent = SendToWindow(path, {{"dpi", "level", "3"}, true}, 10000);
    server.join();
    ::close(listener);
    EXPECT_EQ(received, R"({"args":["dpi","level","3"],"json":true,"vexmoctl":1})"
                        "\n");
    ASSERT_EQ(sent.outcome, CtlSendOutcome::Answered);
    EXPECT_EQ(sent.result.code, kCtlNoMouse);
    EXPECT_EQ(sent.result.out, "json\n");
    EXPECT_EQ(sent.result.err, "no mouse\n");
}

TEST(CtlClient, NothingListeningAndNoReplyAreToldApart) {
    TempDir dir;
    EXPECT_EQ(SendToWindow(dir.file("nobody"), {{"status"}, false}, 1000).outcome,
              CtlSendOutcome::NoServer);
    // A server that never answers: the connection is made, the reply never comes.
    QLocalServer silent;
    ASSERT_TRUE(silent.listen(QString::fromStdString(dir.file("silent"))));
    EXPECT_EQ(SendToWindow(dir.file("silent"), {{"status"}, false}, 50).outcome,
              CtlSendOutcome::NoAnswer);
}

}  // namespace
}  // namespace vexmo::test

// The request and reply over a real local socket, as between vexmoctl and the window.
#include <gtest/gtest.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <atomic>
#include <thread>

#include "ctl/CtlClient.h"
#include "ctl/CtlProtocol.h"
#include "settings/TestFiles.h"

namespace vexmo::test {
namespace {

TEST(CtlClient, ARequestIsAnsweredOverTheSocket) {
    TempDir dir;
    const std::string path = dir.file("socket");
    std::atomic<bool> listening = false;
    std::string received;
    std::thread server([&] {
        QLocalServer local;
        listening = local.listen(QString::fromStdString(path));
        if (!listening || !local.waitForNewConnection(10000)) return;
        QLocalSocket* socket = local.nextPendingConnection();
        while (!socket->canReadLine())
            if (!socket->waitForReadyRead(10000)) return;
        received = socket->readLine().toStdString();
        socket->write(QByteArray::fromStdString(AnswerRequestLine(received, [](auto& request) {
            return CtlResult{kCtlNoMouse, request.json ? "json\n" : "text\n", "no mouse\n"};
        })));
        socket->waitForBytesWritten(10000);
        socket->disconnectFromServer();
    });
    while (!listening)
        std::this_thread::yield();
    const CtlSendResult sent = SendToWindow(path, {{"dpi", "level", "3"}, true}, 10000);
    server.join();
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

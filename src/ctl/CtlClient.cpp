#include "ctl/CtlClient.h"

#include <QDeadlineTimer>
#include <QLocalSocket>

#include "ctl/CtlProtocol.h"

namespace vexmo {

CtlSendResult SendToWindow(const std::string& serverPath, const CtlRequest& request,
                           int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(serverPath));
    if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime())))
        return {CtlSendOutcome::NoServer, {}};
    socket.write(QByteArray::fromStdString(EncodeRequest(request)));
    QByteArray reply;
    while (!reply.endsWith('\n')) {
        if (!socket.waitForReadyRead(
                static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0))))
            break;
        reply += socket.readAll();
    }
    const auto result = DecodeReply(reply.toStdString());
    if (!result) return {CtlSendOutcome::NoAnswer, {}};
    return {CtlSendOutcome::Answered, *result};
}

}  // namespace vexmo

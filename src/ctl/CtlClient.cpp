#include "ctl/CtlClient.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "ctl/CtlProtocol.h"
#include "platform/LocalSocket.h"

namespace vexmo {

namespace {

using platform::MonotonicMs;

constexpr int kBusyRetryMs = 10;
constexpr size_t kMaxReply = 256u << 20;

// Reads what has come, without waiting; false at the end of the stream.
bool ReadAvailable(int fd, std::string& received) {
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            received.append(buffer, static_cast<size_t>(n));
            if (received.size() > kMaxReply) return false;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

}  // namespace

CtlSendResult SendToWindow(const std::string& socketPath, const CtlRequest& request,
                           int64_t deadlineMs, int answerWaitMs) {
    platform::PrivateConnection connection;
    for (;;) {
        connection = platform::ConnectPrivate(socketPath);
        if (connection.result != platform::PrivateConnection::Busy) break;
        // The window's queue of connections is full: wait for room until the deadline.
        if (MonotonicMs() >= deadlineMs) return {CtlSendOutcome::NotTaken, {}, {}};
        std::this_thread::sleep_for(std::chrono::milliseconds(kBusyRetryMs));
    }
    switch (connection.result) {
        case platform::PrivateConnection::Connected:
            break;
        case platform::PrivateConnection::Unsafe:
            return {CtlSendOutcome::Unsafe, {}, connection.problem};
        default:
            return {CtlSendOutcome::NoServer, {}, {}};
    }
    const int fd = connection.fd;
    const auto left = [](int64_t end) {
        return static_cast<int>(std::clamp<int64_t>(end - MonotonicMs(), 0, 1 << 30));
    };
    CtlSendResult out{CtlSendOutcome::NotTaken, {}, {}};
    if (platform::SendAll(fd, EncodeRequest(request, deadlineMs), left(deadlineMs))) {
        bool taken = false;
        int64_t end = deadlineMs;
        std::string received;
        for (;;) {
            // Whatever the window wrote before the deadline is read after the deadline has
            // been seen to pass: the window acts only when it said so before the deadline.
            const bool expired = MonotonicMs() >= end;
            const int64_t endBefore = end;
            const bool open = ReadAvailable(fd, received);
            // Whole lines: the word that the request is taken, then the answer.
            for (size_t newline; (newline = received.find('\n')) != std::string::npos;) {
                const std::string line = received.substr(0, newline + 1);
                received.erase(0, newline + 1);
                if (!taken && IsTakenLine(line)) {
                    taken = true;
                    end = MonotonicMs() + answerWaitMs;
                } else if (const auto result = DecodeReply(line)) {
                    ::close(fd);
                    return {CtlSendOutcome::Answered, *result, {}};
                }
            }
            if (!open || (expired && end == endBefore)) break;
            platform::WaitFor(fd, POLLIN, left(end));
        }
        out.outcome = taken ? CtlSendOutcome::TakenNoAnswer : CtlSendOutcome::NotTaken;
    }
    ::close(fd);
    return out;
}

}  // namespace vexmo

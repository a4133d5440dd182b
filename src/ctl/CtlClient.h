// Sends one request to the running window over its private local socket and waits for the
// answer. The window must take the request before the deadline; one it has not taken by then
// is never carried out, so the outcome tells a script what happened.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ctl/CtlCommands.h"

namespace vexmo {

enum class CtlSendOutcome {
    Answered,
    NoServer,       // nothing listens at the path (yet)
    NotTaken,       // the window did not take the request by the deadline: nothing was done
    TakenNoAnswer,  // the window took it, but its answer did not come in time
    Unsafe,         // the socket, its folder or its server is not this user's own: see problem
};

struct CtlSendResult {
    CtlSendOutcome outcome = CtlSendOutcome::NoServer;
    CtlResult result;  // when answered
    std::string problem;
};

// deadlineMs is on the monotonic clock (platform::MonotonicMs); once the window has taken the
// request its answer is awaited answerWaitMs more.
CtlSendResult SendToWindow(const std::string& socketPath, const CtlRequest& request,
                           int64_t deadlineMs, int answerWaitMs);

}  // namespace vexmo

// Sends one request to the running window over its local socket and waits for the reply.
#pragma once

#include <optional>
#include <string>

#include "ctl/CtlCommands.h"

namespace vexmo {

enum class CtlSendOutcome { Answered, NoServer, NoAnswer };

struct CtlSendResult {
    CtlSendOutcome outcome = CtlSendOutcome::NoServer;
    CtlResult result;  // when answered
};

// NoServer: nothing listens at serverPath (yet); NoAnswer: connected, but no reply in time.
CtlSendResult SendToWindow(const std::string& serverPath, const CtlRequest& request, int timeoutMs);

}  // namespace vexmo

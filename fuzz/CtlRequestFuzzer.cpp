// Feeds arbitrary bytes to the window's side of the vexmoctl protocol as one request line. A line
// is a request or it is refused; a request the decoder accepts encodes back to a line that
// decodes to the same request and deadline, and every answer is one line that the tool can decode.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ctl/CtlProtocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    bool mismatch = false;
    int64_t deadline = -1;
    const auto request = vexmo::DecodeRequest(line, &mismatch, &deadline);
    if (request && mismatch) std::abort();
    if (deadline < 0) std::abort();  // none is 0, never a time before the clock's start
    if (request) {
        const std::string again = vexmo::EncodeRequest(*request, deadline);
        if (again.empty() || again.back() != '\n' || again.find('\n') != again.size() - 1)
            std::abort();
        int64_t deadlineAgain = -1;
        const auto decoded = vexmo::DecodeRequest(again, nullptr, &deadlineAgain);
        if (!decoded || decoded->args != request->args || decoded->json != request->json ||
            deadlineAgain != deadline)
            std::abort();
    }
    // The answer the window gives, with a run that echoes the arguments back.
    vexmo::CtlResult result = vexmo::RequestRefusal(mismatch);
    if (request) {
        result = {vexmo::kCtlDone, {}, {}};
        for (const std::string& arg : request->args)
            result.out += arg + "\n";
    }
    const std::string reply = vexmo::EncodeReply(result);
    if (reply.empty() || reply.back() != '\n' || reply.find('\n') != reply.size() - 1) std::abort();
    const auto answer = vexmo::DecodeReply(reply);
    if (!answer || (request.has_value() != (answer->code == vexmo::kCtlDone))) std::abort();
    return 0;
}

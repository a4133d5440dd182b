// The one-line JSON request and reply between vexmoctl and the running window, versioned so that
// a tool and a window of different versions refuse each other plainly:
//   request  {"vexmoctl":1,"args":["dpi","level","3"],"json":false}
//   reply    {"vexmoctl":1,"code":0,"out":"","err":""}
#pragma once

#include <optional>
#include <string>

#include "ctl/CtlCommands.h"

namespace vexmo {

constexpr int kCtlProtocolVersion = 1;

// One line each, ending with a line feed.
std::string EncodeRequest(const CtlRequest& request);
std::string EncodeReply(const CtlResult& result);

// nullopt for a line that is no request; *versionMismatch is set for one of another version.
std::optional<CtlRequest> DecodeRequest(const std::string& line, bool* versionMismatch);
std::optional<CtlResult> DecodeReply(const std::string& line);

// The window's answer to one request line, given how it runs a request.
template <typename Run>
std::string AnswerRequestLine(const std::string& line, Run&& run) {
    bool mismatch = false;
    const auto request = DecodeRequest(line, &mismatch);
    if (!request) {
        return EncodeReply({kCtlRefused,
                            {},
                            mismatch ? "vexmoctl: the running Vexmo window is of another version\n"
                                     : "vexmoctl: the window did not understand the request\n"});
    }
    return EncodeReply(run(*request));
}

}  // namespace vexmo

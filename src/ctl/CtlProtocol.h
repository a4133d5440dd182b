// The one-line JSON request and reply between vexmoctl and the running window, versioned so that
// a tool and a window of different versions refuse each other plainly:
//   request  {"vexmoctl":2,"args":["dpi","level","3"],"json":false,"deadline":81234567}
//   taken    {"vexmoctl":2,"taken":true}
//   reply    {"vexmoctl":2,"code":0,"out":"","err":""}
// The deadline is a time on the machine's monotonic clock (milliseconds): the tool gives up when
// the window has not said by then that it took the request, and the window says so before it
// acts and acts only while the deadline has not passed. So a request the tool gave up on is never
// carried out. Without a deadline the window takes the request whenever its turn comes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ctl/CtlCommands.h"

namespace vexmo {

constexpr int kCtlProtocolVersion = 2;
// The longest request line the window reads, line feed included.
constexpr size_t kCtlMaxRequestBytes = 64 * 1024;

// One line each, ending with a line feed. A deadline of 0 is none.
std::string EncodeRequest(const CtlRequest& request, int64_t deadlineMs = 0);
std::string EncodeTaken();
std::string EncodeReply(const CtlResult& result);

// nullopt for a line that is no request; *versionMismatch is set for one of another version,
// *deadlineMs to the request's deadline (0 for none).
std::optional<CtlRequest> DecodeRequest(const std::string& line, bool* versionMismatch,
                                        int64_t* deadlineMs = nullptr);
bool IsTakenLine(const std::string& line);
std::optional<CtlResult> DecodeReply(const std::string& line);

// The window's answer to a line DecodeRequest gave nothing for.
CtlResult RequestRefusal(bool versionMismatch);

}  // namespace vexmo

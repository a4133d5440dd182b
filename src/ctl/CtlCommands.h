// The commands of vexmoctl: parsing, checking with the window's rules, acting on a CtlTarget and
// the text or JSON answer with its exit status.
#pragma once

#include <string>
#include <vector>

namespace vexmo {

class CtlTarget;

// Exit statuses of vexmoctl.
enum CtlExit : int {
    kCtlDone = 0,
    kCtlRefused = 1,     // bad usage or a refused value; the reason on stderr
    kCtlNoMouse = 2,     // no mouse found
    kCtlCannotOpen = 3,  // the mouse is there but cannot be opened
    kCtlNoAnswer = 4,    // the window did not take the command in time: nothing was done
    // The window took the command but its result did not come in time.
    kCtlTakenNoAnswer = 5,
};

struct CtlResult {
    int code = kCtlDone;
    std::string out;  // for stdout, ends with a line feed when not empty
    std::string err;  // for stderr, one line ending with a line feed
};

struct CtlRequest {
    std::vector<std::string> args;  // the command words, options removed
    bool json = false;
};

// Whether the command only reads (status, show, lists) or exports; those never change the
// configuration and need no mouse.
bool IsReadOnly(const CtlRequest& request);
// Whether the command is known and well-formed in its words, without acting.
CtlResult CheckUsage(const CtlRequest& request);

// Runs the command on the target.
CtlResult RunCommand(const CtlRequest& request, CtlTarget& target);

// The usage text of --help.
std::string CtlUsage();

}  // namespace vexmo

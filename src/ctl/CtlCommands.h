// The commands of vexmoctl: checking with the window's rules, acting on a CtlTarget and the text
// or JSON answer with its exit status. The command line itself is CtlArguments'.
#pragma once

#include <string>

#include "ctl/CtlArguments.h"

namespace vexmo {

class CtlTarget;

// Runs the command on the target.
CtlResult RunCommand(const CtlRequest& request, CtlTarget& target);

}  // namespace vexmo

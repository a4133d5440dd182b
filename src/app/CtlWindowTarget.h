// The window's side of vexmoctl: a request line from the instance socket is run on the main
// window's own state and handlers, so its display, upload shadows and deferred save stay right.
#pragma once

#include <string>

#include "ctl/CtlTarget.h"

namespace vexmo {

class CVexmoDlg;

class CtlWindowTarget final : public CtlTarget {
public:
    explicit CtlWindowTarget(CVexmoDlg& window) : window_(window) {}

    // Runs one request line and returns the reply line.
    std::string Answer(const std::string& line);

    ConfigModel& model() override;
    MacroLibrary& library() override;
    DeviceSession& session() override;
    void Apply(unsigned uploadGroups, bool pageWrite) override;
    void Reloaded() override;
    void Restore() override;

private:
    CVexmoDlg& window_;
};

}  // namespace vexmo

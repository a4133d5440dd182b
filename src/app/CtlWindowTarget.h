// The window's side of vexmoctl: a request line from the instance socket is run on the main
// window's own state and handlers, so its display, upload shadows and deferred save stay right.
// Requests take their turn: one at a time, never inside a progress window's loop; one whose
// deadline has passed by then, or whose tool has gone, is not carried out.
#pragma once

#include <string>

#include "ctl/CtlTarget.h"
#include "platform/Services.h"

namespace vexmo {

class CVexmoDlg;

class CtlWindowTarget final : public CtlTarget {
public:
    explicit CtlWindowTarget(CVexmoDlg& window) : window_(window) {}

    // Runs the request line when its turn comes (at once when the window is free) and sends the
    // reply line then.
    void Take(const std::string& line, platform::InstanceLock::Reply reply);
    // Runs the request line now if its tool is still waiting for it, answering through reply.
    void Serve(const std::string& line, const platform::InstanceLock::Reply& reply);

    ConfigModel& model() override;
    MacroLibrary& library() override;
    DeviceSession& session() override;
    SaveReport Apply(unsigned uploadGroups, bool pageWrite) override;
    SaveReport ProfileImported(int slot) override;
    SaveReport Restore() override;

private:
    CVexmoDlg& window_;
};

}  // namespace vexmo

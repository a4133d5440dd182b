// What a vexmoctl command acts on: the configuration, the macro library and the device session,
// either the running window's own or the tool's when no window runs, and how a change is shown,
// sent and saved there.
#pragma once

#include "settings/FileProblems.h"

namespace vexmo {

struct ConfigModel;
class DeviceSession;
class MacroLibrary;

class CtlTarget {
public:
    virtual ConfigModel& model() = 0;
    virtual MacroLibrary& library() = 0;
    virtual DeviceSession& session() = 0;
    // The current profile changed: shown, the groups sent (only what differs), the files saved
    // (the window saves with its deferred save, the tool at once). pageWrite: the change is one
    // the window makes through its page write (DPI switches, lift-off distance). The report
    // names the files that could not be written (the window: those its saves fail on now).
    virtual SaveReport Apply(unsigned uploadGroups, bool pageWrite) = 0;
    // A profile file took the slot (profile import): saved at once and shown, as the window's
    // own import does, and sent to the mouse (only what differs) when it is the current slot.
    virtual SaveReport ProfileImported(int slot) = 0;
    // The factory restore of the mouse and the current profile.
    virtual SaveReport Restore() = 0;

protected:
    ~CtlTarget() = default;
};

}  // namespace vexmo

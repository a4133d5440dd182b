// What the subsystems' windows and handlers use of the main window: the state, the window that
// parents their dialogs and is redrawn, the upload request and the refresh.
#pragma once

namespace vexmo {

struct ConfigModel;
class MacroLibrary;

namespace platform {
class Window;
}

class MainWindowLink {
public:
    virtual ConfigModel& model() = 0;
    virtual MacroLibrary& library() = 0;
    virtual platform::Window& window() = 0;
    // Redraws the affected parts after a settings change and schedules their upload.
    virtual void SettingsChanged(unsigned uploadGroups) = 0;
    // Everything shown, from the current profile.
    virtual void refreshDisplay() = 0;

protected:
    ~MainWindowLink() = default;
};

}  // namespace vexmo

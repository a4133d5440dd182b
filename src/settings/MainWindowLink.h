// What the subsystems' windows and handlers use of the main window: the state, the window that
// parents their dialogs and is redrawn, the upload request, the refresh and the warning dialog.
#pragma once

#include "base/Text.h"

namespace vexmo {

struct ConfigModel;
class MacroLibrary;

namespace platform {
class Window;
}

class MainWindowLink {
public:
    static constexpr int kOk = 1;  // what Attention returns when the user confirmed with OK

    virtual ConfigModel& model() = 0;
    virtual MacroLibrary& library() = 0;
    virtual platform::Window& window() = 0;
    // Redraws the affected parts after a settings change and schedules their upload.
    virtual void SettingsChanged(unsigned uploadGroups) = 0;
    // Everything shown, from the current profile.
    virtual void refreshDisplay() = 0;
    // Shows the attention dialog modally over owner, with caption text 150 and language text
    // messageText; kOk when the user confirmed with OK.
    virtual int Attention(platform::Window& owner, int messageText) = 0;
    // The same with a caption and message of the caller's own.
    virtual int Attention(platform::Window& owner, const Text& caption, const Text& message) = 0;

protected:
    ~MainWindowLink() = default;
};

}  // namespace vexmo

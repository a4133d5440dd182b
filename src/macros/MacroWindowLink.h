// What the macro windows need of the main window beyond MainWindowLink: its warning dialog and
// the request that the next upload copies the library's macros into the buttons.
#pragma once

namespace vexmo {

namespace platform {
class Window;
}

class MacroWindowLink {
public:
    static constexpr int kOk = 1;

    // Shows the attention dialog (caption text 150) with language text `message`, owned by
    // `owner`; kOk when the user confirmed with OK.
    virtual int Attention(platform::Window& owner, int message) = 0;
    virtual void RequestMacroCopy() = 0;

protected:
    ~MacroWindowLink() = default;
};

}  // namespace vexmo

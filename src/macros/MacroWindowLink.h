// What the macro windows need of the main window beyond MainWindowLink: the request that the
// next upload copies the library's macros into the buttons.
#pragma once

namespace vexmo {

class MacroWindowLink {
public:
    virtual void RequestMacroCopy() = 0;

protected:
    ~MacroWindowLink() = default;
};

}  // namespace vexmo

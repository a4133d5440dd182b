// What the macro windows need of the main window beyond MainWindowLink: the request that the
// next upload copies the library's macros into the buttons, and the library's file.
#pragma once

namespace vexmo {

class MacroLibraryStore;

class MacroWindowLink {
public:
    virtual void RequestMacroCopy() = 0;
    virtual MacroLibraryStore& libraryFile() = 0;

protected:
    ~MacroWindowLink() = default;
};

}  // namespace vexmo

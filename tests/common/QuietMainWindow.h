// The main window as the subsystems' windows see it, for pictures, layout checks and benchmarks:
// a configuration and a macro library of its own, a plain window as the owner of dialogs,
// warnings answered with OK, and nothing uploaded or redrawn.
#pragma once

#include "macros/MacroLibrary.h"
#include "macros/MacroLibraryStore.h"
#include "macros/MacroWindowLink.h"
#include "settings/ConfigModel.h"
#include "settings/MainWindowLink.h"
#include "ui/CDlgBase.h"

namespace vexmo {

class QuietMainWindow : public MainWindowLink, public MacroWindowLink {
public:
    ConfigModel& model() override { return model_; }
    MacroLibrary& library() override { return library_; }
    platform::Window& window() override { return owner_; }
    void SettingsChanged(unsigned) override {}
    void refreshDisplay() override {}
    int Attention(platform::Window&, int) override { return kOk; }
    int Attention(platform::Window&, const Text&, const Text&) override { return kOk; }
    void RequestMacroCopy() override {}
    MacroLibraryStore& libraryFile() override {
        if (store_.path() != MacroLibraryPath(model_.dataDirectory))
            store_ = MacroLibraryStore(MacroLibraryPath(model_.dataDirectory));
        return store_;
    }

protected:
    ConfigModel model_;
    MacroLibrary library_;
    MacroLibraryStore store_;
    ui::CDlgBase owner_;
};

}  // namespace vexmo

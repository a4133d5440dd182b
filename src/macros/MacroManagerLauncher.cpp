#include "macros/MacroManagerLauncher.h"

#include <algorithm>
#include <cstdio>

#include "device/ConfigUploader.h"
#include "macros/CMacroManagerDlg.h"
#include "macros/MacroLibraryFile.h"
#include "settings/ConfigModel.h"

namespace vexmo {

namespace {
constexpr int kTextLibraryNotWritten = 440;
constexpr uint8_t kMacroFunction = 0x90;
}  // namespace

void OpenMacroManager(MainWindowLink& main, MacroWindowLink& link) {
    link.RequestMacroCopy();
    bool closedByButton = false;
    {
        CMacroManagerDlg dialog(main, link);
        dialog.DoModal(&main.window());
        closedByButton = dialog.closedByButton();
    }
    // Written however the manager ended (its close button, the program's end, the mouse gone),
    // so nothing edited in it is lost; read back, so the records take their items' names.
    const std::string path = main.model().dataDirectory + "config/MacroLibraryFile.mlf";
    if (WriteMacroLibraryFile(path, main.library(), MacroLocation::none())) {
        ReadMacroLibraryFile(path, main.library());
    } else if (closedByButton) {
        // The library in memory stays as edited; the next write may succeed.
        main.Attention(main.window(), kTextLibraryNotWritten);
    } else {
        std::fprintf(stderr, "vexmo: the macro library could not be written to %s\n", path.c_str());
    }
    const auto& buttons = main.model().currentProfile().buttons;
    if (std::any_of(buttons.begin(), buttons.end(),
                    [](const ButtonAssignment& b) { return b.code[0] == kMacroFunction; })) {
        // Asked again: an upload while the manager was open may have used the request already.
        link.RequestMacroCopy();
        main.SettingsChanged(kUploadButtons);
    }
    main.refreshDisplay();
}

}  // namespace vexmo

#include "macros/MacroManagerLauncher.h"

#include <algorithm>
#include <cstdio>

#include "device/ConfigUploader.h"
#include "macros/CMacroManagerDlg.h"
#include "macros/MacroLibraryStore.h"
#include "settings/ConfigModel.h"

namespace vexmo {

namespace {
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
    // so nothing edited in it is lost; read back, so the records take their items' names. A file
    // that would hold, or held, fewer items than the library is never kept in its place, and the
    // library in memory stays as edited for the next save.
    MacroLibraryStore& store = link.libraryFile();
    const MacroLibraryStore::Saved saved = store.SaveAndReload(main.library());
    if (const int text = store.NoticeText(saved); text != 0) {
        if (closedByButton) {
            main.Attention(main.window(), text);
        } else {
            std::fprintf(stderr, "vexmo: the macro library could not be saved to %s\n",
                         store.path().c_str());
        }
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

// Writes a data folder as a long-time user has it: the settings, all five profiles shown and a
// macro library whose root row is full (60 macros of 200 actions). bench/startup.sh starts the
// program on it.
//   vexmo_bench_data DATA_DIR
#include <cstdio>
#include <filesystem>

#include "macros/MacroLibrary.h"
#include "macros/MacroLibraryFile.h"
#include "settings/ConfigModel.h"

int main(int argc, char** argv) {
    using namespace vexmo;
    if (argc != 2) {
        std::fprintf(stderr, "usage: vexmo_bench_data DATA_DIR\n");
        return 2;
    }
    const std::filesystem::path dir(argv[1]);
    std::filesystem::create_directories(dir / "config");
    ConfigModel model;
    model.dataDirectory = dir.string() + "/";
    model.LoadSettings();
    // All five profiles in the profile menu.
    model.settings.SetProfileShowCount(ConfigModel::kSlots);
    for (int slot = 0; slot < ConfigModel::kSlots; ++slot)
        model.settings.SetProfileShowList(slot, slot);
    MacroLibrary library;
    for (int i = 0; i < MacroLibrary::kSlots; ++i) {
        MacroLocation at;
        library.AddMacro(u"Macro " + formatDec(i), at);
        MacroRecord& macro = *library.ItemAt(at)->macro;
        for (size_t a = 0; a < MacroRecord::kMaxActions; ++a)
            macro.InsertAction(a, MacroAction::key(0x41 + a % 26, a % 2 == 1));
    }
    model.SaveCurrentProfileIndex();
    model.SaveAllProfiles();
    (void)WriteMacroLibraryFile(model.dataDirectory + "config/MacroLibraryFile.mlf", library,
                                MacroLocation::none());
    return 0;
}

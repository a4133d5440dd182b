// Loading and saving what the program keeps on disk: the settings, the five profiles and a macro
// library whose root row is full (60 macros of 200 actions). Budget: 5 ms each way.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "macros/MacroLibrary.h"
#include "macros/MacroLibraryFile.h"
#include "settings/ConfigModel.h"

namespace {

using namespace vexmo;

// Builds the files both benchmarks use in a temporary folder that is wiped before and after, so
// every run starts from the same data.
struct Files {
    Files() {
        dir = std::filesystem::temp_directory_path() / "vexmo-bench-files";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "config");
        // The trailing slash is needed because paths are made by appending "config/..." to this
        // string.
        model.dataDirectory = dir.string() + "/";
        model.LoadSettings();
        // Every root slot gets a macro of kMaxActions actions, the largest library the file can
        // hold.
        for (int i = 0; i < MacroLibrary::kSlots; ++i) {
            MacroLocation at;
            library.AddMacro(u"Macro " + formatDec(i), at);
            MacroRecord& macro = *library.ItemAt(at)->macro;
            for (size_t a = 0; a < MacroRecord::kMaxActions; ++a)
                macro.InsertAction(a, MacroAction::key(0x41, a % 2 == 1));
        }
        libraryPath = model.dataDirectory + "config/MacroLibraryFile.mlf";
        // Saved once here so LoadAll has files to read without running SaveAll first.
        Save();
    }
    ~Files() { std::filesystem::remove_all(dir); }
    void Save() {
        model.SaveCurrentProfileIndex();
        model.SaveAllProfiles();
        WriteMacroLibraryFile(libraryPath, library, MacroLocation::none());
    }
    std::filesystem::path dir;
    ConfigModel model;
    MacroLibrary library;
    std::string libraryPath;
};

void SaveAll(benchmark::State& state) {
    Files files;
    for (auto _ : state)
        files.Save();
}
BENCHMARK(SaveAll)->Unit(benchmark::kMillisecond);

void LoadAll(benchmark::State& state) {
    Files files;
    for (auto _ : state) {
        // A new library and model on each pass, so every load starts from empty state and not from
        // the previous pass.
        MacroLibrary library;
        ReadMacroLibraryFile(files.libraryPath, library);
        ConfigModel model;
        model.dataDirectory = files.model.dataDirectory;
        benchmark::DoNotOptimize(model.LoadSettings());
    }
}
BENCHMARK(LoadAll)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

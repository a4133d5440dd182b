// The macro manager's library tree at its largest useful size: 60 open root folders of 60 macros
// each (3660 rows) at UiScale 2.0. Scrolling by one row with its repaint, and repainting one row,
// each within 1 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "common/QuietMainWindow.h"
#include "macros/CMacroManagerDlg.h"
#include "macros/CurrentMacroLocation.h"
#include "platform/test/TestServices.h"
#include "settings/ConfigModel.h"
#include "ui/CEditShowList.h"
#include "ui/UiEnvironment.h"

namespace {

using namespace vexmo;

using BenchMain = QuietMainWindow;

struct Fixture {
    Fixture() {
        ui::UiEnvironment env;
        env.uiScale = 2.0;
        env.appDirectory = VEXMO_BENCH_APP_DIR;
        env.uiFont = UiFont{u"Tahoma", 32, 1};
        ui::SetEnv(env);
        services.setDesignScale(2.0);
        MacroLibrary& library = main.library();
        for (int i = 0; i < 60; ++i) {
            MacroLocation folder;
            library.AddFolder(fromUtf8("Folder " + std::to_string(i)), folder);
            for (int j = 0; j < 60; ++j) {
                MacroLocation at = folder;
                library.AddMacro(fromUtf8("Macro " + std::to_string(i) + "." + std::to_string(j)),
                                 at);
            }
        }
        manager = std::make_unique<CMacroManagerDlg>(main, main);
        manager->Create(nullptr);  // closes every folder
        for (int i = 0; i < 60; ++i)
            library.ItemAt(MacroLocation::root(i))->folderIsOpen = 1;
        host = &services.host(*manager);
        // A selected row in the middle of the tree, as while working in a large library.
        CurrentMacroLocation() = MacroLocation::level1(30, 30);
        host->flushPaint();
    }
    platform::test::TestServices services;
    BenchMain main;
    std::unique_ptr<CMacroManagerDlg> manager;
    platform::test::TestWindow* host = nullptr;
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

// One wheel notch over the tree deep in the library: the first row moves, the tree and its scroll
// bar repaint. Alternates down and up so the position stays in the middle.
void BM_ScrollTreeOneRow(benchmark::State& state) {
    Fixture& f = Shared();
    const QRect tree = f.manager->tree().qrect();
    const QPoint over = tree.center();
    f.host->wheel(over.x(), over.y(), 4000);   // to the top
    f.host->wheel(over.x(), over.y(), -1800);  // then to row 1800 of 3660
    f.host->flushPaint();
    int direction = -1;
    for (auto _ : state) {
        f.host->wheel(over.x(), over.y(), direction);
        f.host->flushPaint();
        direction = -direction;
    }
    state.counters["rows"] = f.main.library().VisibleRowCount();
    state.counters["first"] = f.manager->tree().firstVisible();
}
BENCHMARK(BM_ScrollTreeOneRow)->Unit(benchmark::kMicrosecond);

// One row of the tree repainted (what a selection change asks of it).
void BM_RepaintTreeRow(benchmark::State& state) {
    Fixture& f = Shared();
    const QRect tree = f.manager->tree().qrect();
    const QRect row(tree.left(), tree.top() + ui::Scaled(40), tree.width(), ui::Scaled(20));
    for (auto _ : state) {
        f.manager->invalidate(row);
        f.host->flushPaint();
    }
}
BENCHMARK(BM_RepaintTreeRow)->Unit(benchmark::kMicrosecond);

// A press that selects another row: the selection, the refresh of the action list and the
// repaint.
void BM_SelectTreeRow(benchmark::State& state) {
    Fixture& f = Shared();
    const QRect tree = f.manager->tree().qrect();
    const int x = tree.left() + ui::Scaled(80);
    int row = 0;
    for (auto _ : state) {
        f.host->click(x, tree.top() + ui::Scaled(20) * row + ui::Scaled(10));
        f.host->flushPaint();
        row = (row + 1) % 10;
    }
}
BENCHMARK(BM_SelectTreeRow)->Unit(benchmark::kMicrosecond);

}  // namespace

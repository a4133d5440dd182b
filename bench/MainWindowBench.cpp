// The real main window at UiScale 2.0 (a 2560 x 1700 screen) on the simulated mouse: a full
// repaint (budget 8 ms), the repaint after the pointer moves onto a button slot (1 ms), a button
// menu from the click on its slot to its first paint (5 ms, within one frame), opening the
// profile menu and the repaint after the pointer moves to another of its rows.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/CVexmoDlg.h"
#include "base/Clock.h"
#include "buttons/ButtonAssignmentController.h"
#include "device/hid/VirtualMouse.h"
#include "platform/test/TestServices.h"
#include "ui/CWndPopup.h"
#include "ui/UiEnvironment.h"

namespace {

using namespace vexmo;

struct MainWindow {
    MainWindow() {
        services.setWorkArea(QRect(0, 0, 2560, 1700));
        services.setDesignScale(2.0);
        ui::UiEnvironment env;
        env.appDirectory = VEXMO_BENCH_APP_DIR;
        ui::SetEnv(env);
        data = std::filesystem::temp_directory_path() / "vexmo-bench-main";
        std::filesystem::remove_all(data);
        window = std::make_unique<CVexmoDlg>(AppOptions{data.string() + "/", "en_US"}, mouse);
        window->Create(nullptr);
        services.advance(1000);
        host = &services.host(*window);
        host->flushPaint();
    }
    ~MainWindow() {
        window->destroy();
        window->Shutdown();
        std::filesystem::remove_all(data);
    }
    platform::test::TestServices services;
    ManualClock clock;
    hid::VirtualMouse mouse{clock};
    std::filesystem::path data;
    std::unique_ptr<CVexmoDlg> window;
    platform::test::TestWindow* host = nullptr;
};

void FullRepaint(benchmark::State& state) {
    MainWindow main;
    for (auto _ : state) {
        main.window->invalidate();
        main.host->flushPaint();
    }
}
BENCHMARK(FullRepaint)->Unit(benchmark::kMillisecond);

void HoverButtonSlot(benchmark::State& state) {
    MainWindow main;
    bool inside = false;
    for (auto _ : state) {
        // Alternately onto button slot 2 and back onto the empty middle of the window.
        inside = !inside;
        if (inside)
            main.host->moveDesign(150, 117);
        else
            main.host->moveDesign(300, 600);
        main.host->flushPaint();
    }
}
BENCHMARK(HoverButtonSlot)->Unit(benchmark::kMicrosecond);

// A click on the Profiles button until the menu is painted, then its close.
void OpenProfileMenu(benchmark::State& state) {
    MainWindow main;
    for (auto _ : state) {
        main.host->moveDesign(70, 710);
        main.host->clickDesign(70, 710);
        ui::CWndPopup* menu = main.window->Popup(9);
        if (menu == nullptr) {
            state.SkipWithError("the profile menu did not open");
            break;
        }
        main.services.host(*menu).flushPaint();
        main.window->ClosePopup(9);
        main.services.processPosted();
        main.host->moveDesign(300, 600);
    }
}
BENCHMARK(OpenProfileMenu)->Unit(benchmark::kMicrosecond);

void HoverProfileRow(benchmark::State& state) {
    MainWindow main;
    main.host->moveDesign(70, 710);
    main.host->clickDesign(70, 710);
    ui::CWndPopup* menu = main.window->Popup(9);
    if (menu == nullptr) {
        state.SkipWithError("the profile menu did not open");
        return;
    }
    platform::test::TestWindow& host = main.services.host(*menu);
    host.flushPaint();
    bool second = false;
    for (auto _ : state) {
        second = !second;
        host.mouseMove(200, second ? 126 : 176);  // rows 3 and 4 at scale 2
        host.flushPaint();
    }
}
BENCHMARK(HoverProfileRow)->Unit(benchmark::kMicrosecond);
void OpenButtonMenu(benchmark::State& state) {
    MainWindow main;
    for (auto _ : state) {
        // The pointer rests on button 4's slot (its number is shown over the mouse); the click
        // creates the menu, and its first paint ends the measure.
        state.PauseTiming();
        main.host->moveDesign(163, 179);
        main.host->flushPaint();
        state.ResumeTiming();
        main.host->clickDesign(163, 179);
        ui::CWndPopup* menu = main.window->assignment().buttonMenu();
        if (menu == nullptr) {
            state.SkipWithError("no button menu opened");
            break;
        }
        main.services.host(*menu).flushPaint();
        state.PauseTiming();
        main.host->clickDesign(600, 60);  // elsewhere: the menu closes
        main.services.processPosted();
        main.host->flushPaint();
        state.ResumeTiming();
    }
}
BENCHMARK(OpenButtonMenu)->Unit(benchmark::kMicrosecond);

}  // namespace

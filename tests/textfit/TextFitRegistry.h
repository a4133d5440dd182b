// The windows whose texts the text-fit test lays out. A window joins with one registration,
// in any file of this folder:
//
//   VEXMO_TEXT_FIT_WINDOW("macro manager", [](const TextFitContext& c) {
//       auto dialog = std::make_shared<CMacroManagerDlg>(c.language, ...);
//       dialog->Create(nullptr);
//       return TextFitScene{{dialog.get()}, dialog};
//   });
//
// The test opens it in English and Chinese at UiScale 1.0, 1.5 and 2.0 with the generated skins
// and the toolkit environment already set for that language and scale, lays out every text of
// the scene's windows (for skinned dialogs also the texts of controls hidden at that moment) and
// names each text wider than its box, each text that reaches the window's edge and each text that
// comes closer than the frame margin to a frame it lies in.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/LanguageTable.h"
#include "platform/Window.h"
#include "platform/test/TestServices.h"

namespace vexmo::textfit {

struct TextFitContext {
    const LanguageTable& language;  // the built-in texts of the language
    std::string locale;             // "en_US" or "zh_CN"
    double scale;                   // 1.0, 1.5 or 2.0
    std::string dataDirectory;      // a fresh folder, ends with '/'
    platform::test::TestServices& services;
};

// A frame a window draws (a line around a part of it, in client pixels): a text inside it keeps
// clear of its lines by the test's frame margin.
struct TextFitFrame {
    const platform::Window* window = nullptr;
    QRect rect;
};

struct TextFitScene {
    std::vector<platform::Window*> windows;  // laid out in this order
    std::shared_ptr<void> keepAlive;         // owns the windows and what they need
    std::vector<TextFitFrame> frames{};      // none unless the opener adds them
};

using TextFitOpener = std::function<TextFitScene(const TextFitContext&)>;

struct TextFitWindow {
    std::string name;
    TextFitOpener open;
};

std::vector<TextFitWindow>& TextFitWindows();

inline bool RegisterTextFitWindow(std::string name, TextFitOpener open) {
    TextFitWindows().push_back({std::move(name), std::move(open)});
    return true;
}

}  // namespace vexmo::textfit

#define VEXMO_TEXT_FIT_CONCAT2(a, b) a##b
#define VEXMO_TEXT_FIT_CONCAT(a, b) VEXMO_TEXT_FIT_CONCAT2(a, b)
#define VEXMO_TEXT_FIT_WINDOW(name, ...)                                   \
    static const bool VEXMO_TEXT_FIT_CONCAT(textFitRegistered, __LINE__) = \
        ::vexmo::textfit::RegisterTextFitWindow(name, __VA_ARGS__)

// The program's own dialogs and those of the DPI section, each with the texts it can show.
#include "TextFitRegistry.h"
#include "app/CAttentionDlg.h"
#include "app/CFirmwareResetDlg.h"
#include "app/CGuideLocationDlg.h"
#include "app/COSDDialog.h"
#include "app/CProgressBarDlg.h"
#include "performance/CColorPaletteDlg.h"
#include "performance/CDPIValueSettingDlg.h"
#include "performance/DpiStepTable.h"
#include "settings/ProfileRecord.h"

namespace vexmo::textfit {
namespace {

// A dialog shown without its modal run, kept alive by the scene.
template <class Dialog>
TextFitScene Shown(std::shared_ptr<Dialog> dialog) {
    if (!dialog->Create(nullptr)) return {};
    return TextFitScene{{dialog.get()}, dialog};
}

VEXMO_TEXT_FIT_WINDOW("attention", [](const TextFitContext& c) {
    // Every warning the program itself shows, each in its own dialog.
    struct Warnings {
        std::vector<std::unique_ptr<CAttentionDlg>> dialogs;
    };
    auto warnings = std::make_shared<Warnings>();
    TextFitScene scene{{}, warnings};
    for (int message : {151, 152, 155, 400, 401, 402, 403, 410, 411, 412, 413,
                        414, 415, 416, 417, 418, 419, 440, 441, 442, 443, 444, 496, 497}) {
        // A count in a text is shown with its largest value (every slot of the library), a name
        // with the longest part a message quotes, in wide letters.
        Text text = c.language.text(message);
        const Text value = message == 413 ? Text(8, u'\u5B8F') + u"\u2026" : Text(u"219660");
        if (const size_t at = text.find(u"%1"); at != Text::npos) text.replace(at, 2, value);
        auto dialog =
            std::make_unique<CAttentionDlg>(c.language, c.language.text(150), text, nullptr);
        dialog->ShowModeless();
        scene.windows.push_back(dialog.get());
        warnings->dialogs.push_back(std::move(dialog));
    }
    return scene;
});

VEXMO_TEXT_FIT_WINDOW("progress", [](const TextFitContext& c) {
    return Shown(std::make_shared<CProgressBarDlg>(Text{}, c.language.text(146)));
});

VEXMO_TEXT_FIT_WINDOW("firmware reset", [](const TextFitContext& c) {
    return Shown(std::make_shared<CFirmwareResetDlg>(c.language));
});

VEXMO_TEXT_FIT_WINDOW("empty profile name warning", [](const TextFitContext& c) {
    auto dialog = std::make_shared<CAttentionDlg>(c.language, c.language.text(480),
                                                  c.language.text(147), nullptr);
    if (!dialog->ShowModeless()) return TextFitScene{};
    return TextFitScene{{dialog.get()}, dialog};
});

VEXMO_TEXT_FIT_WINDOW("user guide location", [](const TextFitContext& c) {
    return Shown(std::make_shared<CGuideLocationDlg>(c.language, "/usr/share/vexmo/guide/en.html"));
});

VEXMO_TEXT_FIT_WINDOW("DPI value", [](const TextFitContext& c) {
    struct Scene {
        DpiStepTable steps;
        std::unique_ptr<CDPIValueSettingDlg> dialog;
    };
    auto scene = std::make_shared<Scene>();
    scene->steps.Build(0x3395);  // the widest values
    scene->dialog = std::make_unique<CDPIValueSettingDlg>(
        c.language, scene->steps, scene->steps.count(), scene->steps.count() - 1);
    if (!scene->dialog->Create(nullptr)) return TextFitScene{};
    return TextFitScene{{scene->dialog.get()}, scene};
});

VEXMO_TEXT_FIT_WINDOW("colour palette", [](const TextFitContext& c) {
    struct Scene {
        ProfileRecord profile;
        std::unique_ptr<CColorPaletteDlg> dialog;
    };
    auto scene = std::make_shared<Scene>();
    scene->dialog = std::make_unique<CColorPaletteDlg>(c.language, scene->profile, 0);
    if (!scene->dialog->Create(nullptr)) return TextFitScene{};
    return TextFitScene{{scene->dialog.get()}, scene};
});

VEXMO_TEXT_FIT_WINDOW("on-screen display", [](const TextFitContext&) {
    // The widest texts it shows (the last level at the largest resolution, the fastest rate) and
    // the narrowest, which sit further right.
    struct Displays {
        DpiStepTable steps;
        std::vector<std::unique_ptr<COSDDialog>> windows;
    };
    auto displays = std::make_shared<Displays>();
    displays->steps.Build(0x3395);
    const Text widest = formatDec(50LL * displays->steps.stepValue(displays->steps.count() - 1));
    TextFitScene scene{{}, displays};
    for (const OsdTexts& texts :
         {OsdTexts{u"DPI-8", widest, u"1000Hz"}, OsdTexts{u"DPI-1", u"50", u"125Hz"}}) {
        auto osd = std::make_unique<COSDDialog>();
        if (!osd->Open(texts)) return TextFitScene{};
        scene.windows.push_back(osd.get());
        displays->windows.push_back(std::move(osd));
    }
    return scene;
});

}  // namespace
}  // namespace vexmo::textfit

/*
 * The DPI value dialog keeps one chosen step index that the slider, the arrow keys, the typed
 * entry and the value text all follow. Choose clamps the index and moves the slider, ShowChosen
 * rewrites the text and the entry, and slider notices set the index directly. count_ is clamped to
 * the table size, and every path that changes the index returns early when it is zero, so an empty
 * table leaves the starting step as the result. OK applies any typed text before ending with kOk.
 */
#include "performance/CDPIValueSettingDlg.h"

#include <algorithm>

#include "performance/DpiLevelRules.h"
#include "platform/Services.h"
#include "ui/CStaticImage.h"
#include "ui/UiEnvironment.h"
#include "ui/UiText.h"

namespace vexmo {

namespace {
constexpr int kVkLeft = 0x25;
constexpr int kVkRight = 0x27;
constexpr Colour kGrey = 0xB4B4B4;
constexpr Colour kWhite = 0xFFFFFF;
constexpr int kTitleFontHeight = 18;
constexpr double kEditFontPoints = 10.0;
}  // namespace

CDPIValueSettingDlg::CDPIValueSettingDlg(const LanguageTable& language, const DpiStepTable& steps,
                                         int stepCount, int currentStep)
    : ui::CFramedDlg("CDPIValueSettingDlg", kDesignWidth, kDesignHeight),
      language_(language),
      steps_(steps),
      count_(std::clamp(stepCount, 0, steps.count())),
      // Without steps there is nothing to choose: the level keeps its step.
      chosen_(count_ > 0 ? std::clamp(currentStep, 0, count_ - 1) : currentStep) {}

CDPIValueSettingDlg::~CDPIValueSettingDlg() = default;

void CDPIValueSettingDlg::CreateControls(const Rect&) {
    SetFrame(ui::LoadSkinBitmap("skins/Frame_DPI.bmp"));
    AddText(kTitleId, Design(20, 3, 230, 27), language_.text(273), kWhite, ui::kTextLeft,
            ui::Scaled(kTitleFontHeight));
    AddCloseButton(Design(405, 4, 420, 19));
    AddText(kTitleId, Design(0, 68, 60, 86), formatDec(steps_.resolution(0)), kGrey,
            ui::kTextRight);
    auto* track = AddControl(0, std::make_unique<ui::CStaticImage>(
                                    this, kTrackId, Design(69, 72, 359, 75), Text(), true, true));
    track->LoadImage("skins/Slider_bar.png");
    slider_ = AddControl(0, std::make_unique<ui::CSliderControl>(
                                this, kSliderId, Design(69, 67, 359, 80), std::max(count_, 1),
                                ui::Scaled(6), ui::Scaled(7), Text(), true, true, count_ <= 0));
    slider_->LoadThumbImage("skins/Slider_Circle.png");
    slider_->SetValue(count_ > 0 ? chosen_ : 0);
    // The right-hand label shows the resolution of the highest offered step.
    AddText(kTitleId, Design(365, 68, 425, 86), formatDec(steps_.resolution(count_ - 1)), kGrey,
            ui::kTextLeft);
    value_ = AddText(kValueId, Design(0, 90, 429, 108), Text(), kGrey, ui::kTextCenter);
    AddTextButton(kOkId, Design(350, 110, 419, 130), language_.text(4));

    // The entry field may be null; every later use checks it.
    edit_ = createEditField(kEditId, ui::ToQRect(Design(165, 35, 265, 57)));
    if (edit_ != nullptr) {
        edit_->setFont(ui::MakeEditFieldFont(kEditFontPoints));
        edit_->setCentred(true);
        edit_->setColours(Qt::black, Qt::white);
        edit_->setFocus();
    }
    ShowChosen();
}

void CDPIValueSettingDlg::ShowChosen() {
    const Text text = formatDec(steps_.resolution(chosen_));
    value_->SetLabel(text);
    invalidate(value_->qrect());
    if (edit_ != nullptr) {
        edit_->setText(text);
        // Selecting all means a typed number replaces the shown value instead of being appended to
        // it.
        edit_->selectAll();  // typing replaces the shown value
    }
}

void CDPIValueSettingDlg::Choose(int step) {
    if (count_ <= 0) return;
    chosen_ = std::clamp(step, 0, count_ - 1);
    slider_->SetValue(chosen_);
    invalidate(slider_->qrect());
    ShowChosen();
}

void CDPIValueSettingDlg::ApplyTypedText() {
    if (count_ <= 0 || edit_ == nullptr) return;
    // With resolutions 400, 800 and 1600, typing 1000 picks step 2 (1600), and typing 5000 picks
    // the last step.
    Choose(StepForResolution(steps_, count_, parseDec(edit_->text())));
}

bool CDPIValueSettingDlg::filterKey(const platform::KeyEvent& event) {
    // Left and Right are consumed for every non-Char action so the frame never sees them, while
    // characters still pass through to the entry.
    if (event.action != platform::KeyAction::Char &&
        (event.vk == kVkLeft || event.vk == kVkRight)) {
        if (event.action == platform::KeyAction::Down) {
            // Choose clamps, so Left at step 0 stays at step 0.
            Choose(chosen_ + (event.vk == kVkLeft ? -1 : 1));
        }
        return true;
    }
    return ui::CFramedDlg::filterKey(event);
}

void CDPIValueSettingDlg::OnControl(int id, uintptr_t wparam, intptr_t event) {
    if (id == kSliderId && count_ > 0) {
        if (event == ui::kValueChanged) {
            // A value-change notice carries the new position in wparam, clamped to the offered
            // steps.
            chosen_ = std::clamp(static_cast<int>(wparam), 0, count_ - 1);
            ShowChosen();
        } else if (event == ui::kClicked) {
            // A click reads the slider's own value instead.
            chosen_ = slider_->value();
            ShowChosen();
        }
    } else if (id == kOkId && event == ui::kClicked) {
        // Typed text that was never confirmed with Enter still wins over the slider on OK.
        ApplyTypedText();
        Finish(kOk);
    }
}

}  // namespace vexmo

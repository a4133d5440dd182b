/*
 * Runs the self-closing progress window. CreateControls loads the frame and the filled-bar image
 * and starts the step timer. Each tick adds kStepPercent and repaints only the bar. At 100 the
 * step timer gives way to a one-shot close timer that finishes with kOk. DrawContent copies the
 * left part of the bar image that matches the current percent.
 */
#include "app/CProgressBarDlg.h"

#include <algorithm>

#include "ui/UiEnvironment.h"
#include "ui/UiText.h"

namespace vexmo {

namespace {
constexpr Colour kMessageColour = 0xBEBEBE;
constexpr int kMessageFontHeight = 18;
constexpr int kBarTop = 66;
constexpr int kBarBottom = 78;
}  // namespace

CProgressBarDlg::CProgressBarDlg(Text caption, Text message)
    : ui::CFramedDlg("CProgressBarDlg", kDesignWidth, kDesignHeight),
      caption_(std::move(caption)),
      message_(std::move(message)) {}

CProgressBarDlg::~CProgressBarDlg() = default;

void CProgressBarDlg::CreateControls(const Rect&) {
    SetFrame(ui::LoadSkinBitmap("skins/Frame_progress_nr.bmp"));
    bar_ = ui::LoadSkinBitmap("skins/Frame_progress_ov.bmp");
    // The message may use the whole title band: with the desktop's stand-in for the interface
    // face a short message is already wider than the band's first 154 units.
    AddText(kMessageId, Design(10, 3, 419, 23), message_, kMessageColour, ui::kTextLeft,
            ui::Scaled(kMessageFontHeight));
    // Reset here so the bar starts empty each time the controls are made.
    percent_ = 0;
    setTimer(kStepTimer, kStepMs);
}

QRect CProgressBarDlg::BarRect(int percent) {
    // At 50 percent the right edge is 50*429/100 = 214, using integer division.
    return ui::ToQRect(Design(0, kBarTop, percent * kDesignWidth / 100, kBarBottom));
}

void CProgressBarDlg::DrawContent(QPainter& painter) {
    const int width = percent_ * kDesignWidth / 100;
    // The source is the left width columns of the bar image's band from kBarTop to kBarBottom.
    bar_.draw(painter, BarRect(percent_), QRect(0, kBarTop, width, kBarBottom - kBarTop));
}

void CProgressBarDlg::onTimer(int id) {
    if (id == kStepTimer) {
        // 50 ticks of 2 reach 100 exactly; the min still caps other step sizes.
        percent_ = std::min(100, percent_ + kStepPercent);
        invalidate(BarRect(percent_));
        if (percent_ >= 100) {
            killTimer(kStepTimer);
            setTimer(kCloseTimer, kCloseDelayMs);
        }
    } else if (id == kCloseTimer) {
        // The timer is killed before Finish so the close fires only once.
        killTimer(kCloseTimer);
        Finish(kOk);
    }
}

}  // namespace vexmo

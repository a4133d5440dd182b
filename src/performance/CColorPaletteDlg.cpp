/*
 * Runs the palette dialog. The working colour starts from the level's stored colour. A left press
 * or double click inside either pick rectangle reads that pixel from the rendered frame image, and
 * OK or Enter writes the colour back. The value texts and the preview square update after each
 * pick, and the profile is untouched until Accept.
 */
#include "performance/CColorPaletteDlg.h"

#include "ui/UiEnvironment.h"
#include "ui/UiText.h"

namespace vexmo {

namespace {
constexpr Colour kGrey = 0xB4B4B4;
constexpr int kValueFontHeight = 16;

bool ValidLevel(int level) {
    return level >= 0 && level < ProfileRecord::kDpiLevels;
}
}  // namespace

CColorPaletteDlg::CColorPaletteDlg(const LanguageTable& language, ProfileRecord& profile, int level)
    : ui::CFramedDlg("CColorPaletteDlg", kDesignWidth, kDesignHeight),
      language_(language),
      profile_(profile),
      level_(level),
      working_(ValidLevel(level) ? profile.dpiLevelIndication[level] : 0) {
    CloseWithProgram();
}

void CColorPaletteDlg::CreateControls(const Rect&) {
    SetFrame(ui::LoadResourceBitmap(kPaletteBitmap));
    // Pick reads this image at mouse coordinates, so it has to be rendered after the frame bitmap
    // is set.
    painted_ = RenderFrame();
    AddCloseButton(Design(480, 6, 495, 21));
    const int ids[] = {kRedId, kGreenId, kBlueId};
    for (int i = 0; i < 3; ++i) {
        // The value rows sit 23 design units apart: red at 212, green at 235, blue at 258.
        values_[i] = AddText(ids[i], Design(320, 212 + 23 * i, 373, 230 + 23 * i), Text(), kGrey,
                             ui::kTextCenter, ui::Scaled(kValueFontHeight), u"Tahoma");
    }
    AddTextButton(kOkId, Design(391, 234, 460, 254), language_.text(4));
    ShowValues();
}

void CColorPaletteDlg::DrawContent(QPainter& painter) {
    // The preview square is filled with the working colour on every paint, so a pick shows after
    // invalidate.
    painter.fillRect(ui::ToQRect(Design(245, 212, 303, 270)), ui::ToQColor(working_));
}

void CColorPaletteDlg::ShowValues() {
    const int channels[] = {redOf(working_), greenOf(working_), blueOf(working_)};
    for (int i = 0; i < 3; ++i)
        values_[i]->SetLabel(formatDec(channels[i]));
}

bool CColorPaletteDlg::InPickArea(int x, int y) const {
    return Design(18, 26, 222, 270).contains(x, y) || Design(244, 26, 473, 190).contains(x, y);
}

void CColorPaletteDlg::onMouse(const platform::MouseEvent& event) {
    // A press on the colours picks one; it neither drags the window nor reaches a control.
    const bool press = event.action == platform::MouseAction::LeftDown ||
                       event.action == platform::MouseAction::DoubleClick;
    if (press && InPickArea(event.x, event.y)) {
        Pick(event.x, event.y);
        return;
    }
    // Presses outside the pick areas and all other mouse events go to the framed dialog's own
    // handling.
    ui::CFramedDlg::onMouse(event);
}

void CColorPaletteDlg::Pick(int x, int y) {
    // Points outside the rendered image pick nothing.
    if (!painted_.valid(x, y)) return;
    const QRgb pixel = painted_.pixel(x, y);
    const Colour colour =
        makeColour(static_cast<uint8_t>(qRed(pixel)), static_cast<uint8_t>(qGreen(pixel)),
                   static_cast<uint8_t>(qBlue(pixel)));
    // Frame pixels are skipped, so a click on the border between colours keeps the previous
    // choice.
    if (colour == kFrameColour) return;
    working_ = colour;
    ShowValues();
    invalidate();
}

void CColorPaletteDlg::Accept() {
    if (!ValidLevel(level_)) {
        Finish(kCancel);
        return;
    }
    profile_.dpiLevelIndication[level_] = working_;
    Finish(kOk);
}

void CColorPaletteDlg::OnControl(int id, uintptr_t, intptr_t event) {
    if (id == kOkId && event == ui::kClicked) Accept();
}

}  // namespace vexmo

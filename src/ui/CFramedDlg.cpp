/*
 * Implements the shared secondary-dialog base. Construction sizes and names the window.
 * OnInitDialog, Finish and the destructor keep a dialog that opted in with CloseWithProgram in the
 * program's open-dialog list. The Add helpers create skinned controls through AddControl. Painting
 * runs the base colour, the frame, the subclass's DrawContent and then the controls, while
 * RenderFrame replays only the first two into an offscreen image. Keys and control notices are
 * narrowed to the OnEnter, OnEscape and OnControl hooks, and both the close button and a close
 * request end in Finish(kCancel).
 */
#include "ui/CFramedDlg.h"

#include "ui/OpenDialogList.h"
#include "ui/UiEnvironment.h"
#include "ui/UiText.h"

namespace vexmo::ui {

namespace {
constexpr int kVkReturn = 0x0D;
constexpr int kVkEscape = 0x1B;
}  // namespace

CFramedDlg::CFramedDlg(std::string className, int designWidth, int designHeight) {
    setName(std::move(className));
    SetSize(ui::Scaled(designWidth), ui::Scaled(designHeight));
}

CFramedDlg::~CFramedDlg() {
    // After Finish the dialog is no longer listed, and Unregister of an unlisted window returns
    // without change, so this repeat is harmless.
    if (closesWithProgram_) OpenDialogs().Unregister(this);
}

bool CFramedDlg::OnInitDialog() {
    // Registered before the base initialisation runs; when all ten slots are taken the dialog is
    // simply not listed.
    if (closesWithProgram_) OpenDialogs().Register(this);
    return CDlgBase::OnInitDialog();
}

void CFramedDlg::Finish(int result) {
    if (closesWithProgram_) OpenDialogs().Unregister(this);
    CloseDialog(result);
}

Rect CFramedDlg::Design(int left, int top, int right, int bottom) {
    return Rect::fromDesignEdges(left, top, right, bottom, ui::Env().uiScale);
}

CImageButton* CFramedDlg::AddCloseButton(const Rect& rect) {
    auto* button = AddControl(
        0, std::make_unique<CImageButton>(this, kCloseId, rect, Text(), true, true, false));
    button->LoadImages("skins/exit_nr.png", "skins/exit_ov.png");
    return button;
}

CImageButton* CFramedDlg::AddTextButton(int id, const Rect& rect, const Text& caption) {
    auto* button =
        AddControl(0, std::make_unique<CImageButton>(this, id, rect, caption, true, true, false));
    button->LoadImages("skins/button2_nr.png", "skins/button2_ov.png");
    return button;
}

CStaticText* CFramedDlg::AddText(int id, const Rect& rect, const Text& label, Colour colour,
                                 unsigned format, int fontHeight, const Text& face) {
    auto* text = AddControl(
        0, std::make_unique<CStaticText>(this, id, rect, label, true, true, colour, format));
    // A zero or negative height leaves the control's own font; with a height, an empty face means
    // the interface face.
    if (fontHeight > 0) text->SetFont(fontHeight, face.empty() ? ui::Env().uiFont.face : face);
    return text;
}

void CFramedDlg::DrawFrame(QPainter& painter, const QRect& client) const {
    painter.fillRect(client, ui::ToQColor(baseColor()));
    frame_.draw(painter, client);
}

QImage CFramedDlg::RenderFrame() const {
    QImage image(Width(), Height(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    DrawFrame(painter, image.rect());
    return image;
}

void CFramedDlg::DrawBackground(QPainter& painter, const QRect& client) {
    DrawFrame(painter, client);
    DrawContent(painter);
    DrawControls(painter, client);
}

bool CFramedDlg::filterKey(const platform::KeyEvent& event) {
    // Character events are never consumed here, so typed text still reaches the focused control.
    if (event.action == platform::KeyAction::Char) return false;
    if (CDlgBase::filterKey(event)) return true;
    // Enter and Escape are consumed on key-down and key-up alike, but the hooks fire only on
    // key-down, so one press calls a hook once.
    if (event.vk != kVkReturn && event.vk != kVkEscape) return false;
    if (event.action == platform::KeyAction::Down) {
        if (event.vk == kVkReturn) {
            OnEnter();
        } else {
            OnEscape();
        }
    }
    return true;
}

intptr_t CFramedDlg::onMessage(const platform::Message& message) {
    // Every notice from the close button is swallowed here; only the click code ends the dialog.
    if (message.id == static_cast<uint32_t>(kCloseId)) {
        if (message.lparam == ui::kClicked) Finish(kCancel);
        return 0;
    }
    OnControl(static_cast<int>(message.id), message.wparam, message.lparam);
    return 0;
}

}  // namespace vexmo::ui

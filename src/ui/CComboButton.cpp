/*
 * A skinned button that shows a caption and sends its parent hover-enter, hover-leave and click
 * notices, each carrying its id. It draws its hover image and white text while hovered or pressed,
 * or while its menu is open. Each move inside shifts the caption one unit right and sends
 * hover-enter again, until the shift reaches kMaxHoverShift. The move that finds the shift at its
 * maximum sends one more hover-enter and stops. ToolTip gives the caption only when it would be
 * cut at that largest shift.
 */
#include "ui/CComboButton.h"

#include "ui/UiText.h"

namespace vexmo::ui {

namespace {
constexpr Colour kTextColour = 0xB4B4B4;
constexpr Colour kHotTextColour = 0xFFFFFF;
}  // namespace

CComboButton::CComboButton(platform::Window* parent, uint32_t notifyMessage, int id,
                           const Rect& rect, Text text, int alignment, bool visible, bool shown,
                           bool disabled, int, Text caption)
    : CControlBase(parent, id, rect, std::move(text), visible, shown, disabled, true),
      notifyMessage_(notifyMessage),
      caption_(std::move(caption)),
      alignment_(alignment) {}

void CComboButton::SetCaption(const Text& caption) {
    caption_ = caption;
    Repaint();
}

void CComboButton::LoadNormalImage(const std::string& path) {
    normal_ = LoadSkinImage(path);
    // imageSize_ follows whichever image was last loaded successfully.
    if (normal_.ok()) imageSize_ = normal_.size();
}

void CComboButton::LoadHoverImage(const std::string& path) {
    hover_ = LoadSkinImage(path);
    if (hover_.ok()) imageSize_ = hover_.size();
}

void CComboButton::ResetHover() {
    // The hover flags and the state are left as they are.
    hoverCount_ = 0;
    rightMargin_ = 0;
}

QRect CComboButton::TextRect() const {
    return QRect(QPoint(rect().left + hoverCount_, rect().top),
                 QPoint(rect().right - rightMargin_ - 1, rect().bottom - 1));
}

void CComboButton::Draw(QPainter& painter, const QRect&) {
    const bool hot = menuOpen_ || state_ != kStateNormal;
    (hot ? hover_ : normal_).draw(painter, qrect());
    DrawText(painter, font_, showDisabledText_ ? Text(u"Disable") : caption_, TextRect(),
             hot ? kHotTextColour : kTextColour, ButtonTextFormat(alignment_));
}

bool CComboButton::OnMouseMove(unsigned, int x, int y) {
    // While pressed, moves are ignored, so the pressed look holds until the button is released.
    if (disabled() || state_ == kStatePressed) return false;
    const int old = state_;
    if (rect().contains(x, y)) {
        state_ = kStateHover;
        if (!hoverNotified_) {
            if (hoverCount_ < kMaxHoverShift) {
                ++hoverCount_;
            } else {
                hoverNotified_ = true;
            }
            leftNotified_ = false;
            Notify(notifyMessage_, static_cast<uintptr_t>(id()), kHoverEnter);
        }
    } else {
        state_ = kStateNormal;
        // While the menu is open, leaving resets nothing, so the shift and the hot look stay.
        if (!leftNotified_ && !menuOpen_) {
            hoverNotified_ = false;
            hoverCount_ = 0;
            leftNotified_ = true;
            Notify(notifyMessage_, static_cast<uintptr_t>(id()), kHoverLeave);
        }
    }
    // True only when the state changed, so an unchanged move needs no repaint.
    return old != state_;
}

bool CComboButton::OnLButtonDown(unsigned, int x, int y) {
    return StandardDown(x, y, !inert_);
}

bool CComboButton::OnLButtonUp(unsigned, int x, int y) {
    bool changed;
    // A release outside, or one ReleasedInside rejects, returns early without a click notice.
    if (!ReleasedInside(x, y, changed)) return changed;
    // An inert button still tracks press and release but never reports a click.
    if (!inert_) Notify(notifyMessage_, static_cast<uintptr_t>(id()), kClicked);
    return changed;
}

Text CComboButton::ToolTip() const {
    const Text& shown = showDisabledText_ ? Text(u"Disable") : caption_;
    // The caption has least room when hovering shifts it right as far as it goes.
    QRect narrowest = TextRect();
    narrowest.setLeft(rect().left + kMaxHoverShift);
    return TextIsCut(font_, shown, narrowest, ButtonTextFormat(alignment_)) ? shown : Text();
}

void CComboButton::ReleaseImages() {
    normal_.release();
    hover_.release();
}

}  // namespace vexmo::ui

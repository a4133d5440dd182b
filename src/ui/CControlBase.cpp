/*
 * Shared behaviour of windowless controls: storing text and font, passing notifications straight
 * to the parent window, asking the parent to repaint the control's rectangle, and the normal,
 * hover and pressed state rules that derived controls call from their mouse handlers. TrackHover,
 * StandardDown and StandardUp each update state_ and return whether it changed, which the dialog
 * uses to decide what to repaint.
 */
#include "ui/CControlBase.h"

#include "platform/Window.h"
#include "ui/UiText.h"

namespace vexmo::ui {

CControlBase::CControlBase(platform::Window* parent, int id, const Rect& rect, Text text,
                           bool visible, bool shown, bool disabled, bool interactive)
    : text_(std::move(text)),
      font_(MakeControlFont()),
      parent_(parent),
      id_(id),
      rect_(rect),
      visible_(visible),
      shown_(shown),
      disabled_(disabled),
      interactive_(interactive) {}

CControlBase::~CControlBase() = default;

void CControlBase::SetText(const Text& text) {
    // An unchanged text costs no repaint.
    if (text == text_) return;
    text_ = text;
    Repaint();
}

void CControlBase::SetFont(int height, const Text& face) {
    font_ = MakeCellFont(face, height);
}

intptr_t CControlBase::Notify(uint32_t message, uintptr_t wparam, intptr_t lparam) {
    // Without a parent the message is dropped and 0 returned.
    return parent_ != nullptr ? parent_->send(message, wparam, lparam) : 0;
}

void CControlBase::Repaint() {
    if (parent_ != nullptr) parent_->invalidate(qrect());
}

bool CControlBase::TrackHover(unsigned flags, int x, int y) {
    if (disabled_) return false;
    // A pressed control dragged off keeps its pressed look while the left button is held.
    if (state_ == kStatePressed && (flags & kLeftButtonFlag)) return false;
    const int old = state_;
    state_ = rect_.contains(x, y) ? kStateHover : kStateNormal;
    return old != state_;
}

bool CControlBase::StandardDown(int x, int y, bool sendPressed) {
    // A press outside or on a disabled control leaves the state alone.
    if (disabled_ || !rect_.contains(x, y)) return false;
    const int old = state_;
    state_ = kStatePressed;
    // The state is set first, so the parent's handler, which runs inside Notify, already sees the
    // control pressed.
    if (sendPressed) NotifyEvent(kPressed);
    return old != kStatePressed;
}

bool CControlBase::ReleasedInside(int x, int y, bool& changed) {
    changed = false;
    if (disabled_) return false;
    const int old = state_;
    const bool inside = rect_.contains(x, y);
    state_ = inside ? kStateHover : kStateNormal;
    changed = old != state_;
    return inside;
}

bool CControlBase::StandardUp(int x, int y, bool sendClicked) {
    bool changed;
    // The return is whether the state changed, not whether Clicked was sent: pressed to hover
    // gives true.
    if (ReleasedInside(x, y, changed) && sendClicked) NotifyEvent(kClicked);
    return changed;
}

}  // namespace vexmo::ui

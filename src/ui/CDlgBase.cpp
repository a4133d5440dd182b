/*
 * The dialog lifecycle (Create, OnInitDialog, an optional modal run, destroy), the background
 * image, painting and mouse routing. A loaded background gives the base fill colour as its average
 * pixel and is scaled, composed and kept as a run-length image. onPaint stores the clip in
 * paintClip_ for the duration of the paint, so background and controls draw only inside it. The
 * mouse is routed through hot_, the control under the pointer, and pressed_, the control that took
 * the last press; both point into groups_, so they are cleared before the controls go.
 */
#include "ui/CDlgBase.h"

#include <algorithm>

#include "platform/Services.h"
#include "ui/CWndPopup.h"
#include "ui/OpenDialogList.h"
#include "ui/UiEnvironment.h"
#include "ui/UiText.h"

namespace vexmo::ui {

namespace {
const Rect kNoRect{-1, -1, -1, -1};
constexpr int kHoverDelayMs = 1;
}  // namespace

const Text CDlgBase::kTitle = u"Tessik TK-508 Gaming mouse";

CDlgBase::CDlgBase() = default;

CDlgBase::~CDlgBase() {
    // The raw pointers into groups_ are dropped before the controls they point to are destroyed.
    hot_ = nullptr;
    pressed_ = nullptr;
    // Popups still open go with their owner (see onOwnerGone); controls go before the window.
    for (auto& group : groups_)
        group.clear();
    // Runs only once every control has been destroyed.
    PruneSharedImages();
}

void CDlgBase::SetSize(int width, int height) {
    width_ = width;
    height_ = height;
    // Before the window exists only the stored size changes; Create and OnInitDialog use it.
    if (exists()) resize(QSize(width, height));
}

bool CDlgBase::Create(platform::Window* owner) {
    // The window manager must know a dialog is modal before it first shows it.
    const auto kind = modalRun_ && owner != nullptr ? platform::WindowKind::ModalDialog
                                                    : platform::WindowKind::Dialog;
    // The window starts at the origin; OnInitDialog moves it once its size is final.
    if (!create(kind, owner, QRect(0, 0, width_, height_))) return false;
    return OnInitDialog();
}

bool CDlgBase::OnInitDialog() {
    // Static, so the icon is loaded once and shared by every dialog.
    static const QImage icon = ApplicationIcon();
    setIcon(icon);
    setTitle(kTitle);
    dialogFont_ = MakeDialogFont(platform::services().logicalDpiY());
    resize(QSize(width_, height_));
    // The window is resized first, so the controls are laid out for the final client rectangle.
    CreateControls(ToRect(clientRect()));
    // Centre over the owner, or on the usable screen area without one.
    const QRect around = owner() != nullptr ? owner()->geometry() : platform::services().workArea();
    QRect frame = geometry();
    // The frame, not the client area, is centred, so title bar and borders count.
    frame.moveCenter(around.center());
    setGeometry(frame);
    show(true);
    return true;
}

int CDlgBase::DoModal(platform::Window* owner) {
    // modalRun_ is true only inside this Create call, which is how Create picks the modal window
    // kind.
    modalRun_ = true;
    const bool created = Create(owner);
    modalRun_ = false;
    // A failed Create yields -1 without registering or running.
    if (!created) return -1;
    if (owner != nullptr) OpenDialogs().Register(this);
    const int result = runModal();
    if (owner != nullptr) OpenDialogs().Unregister(this);
    destroy();
    return result;
}

void CDlgBase::EndDialog(int result) {
    endModal(result);  // also ends a run that has not started yet (during initialisation)
    hide();
}

void CDlgBase::CloseDialog(int result) {
    // The images go before the run ends.
    ReleaseAllImages();
    EndDialog(result);
}

void CDlgBase::onCloseRequest() {
    CloseDialog(2);
}

CControlBase* CDlgBase::FindControl(int id) const {
    // Groups are searched in order and each group from its first control, so with a repeated id
    // the earliest wins; nullptr when none matches.
    for (const auto& group : groups_) {
        for (const auto& control : group) {
            if (control->id() == id) return control.get();
        }
    }
    return nullptr;
}

void CDlgBase::AddControlImpl(int group, std::unique_ptr<CControlBase> control) {
    // at() throws std::out_of_range for a group outside 0 to 6.
    groups_.at(group).push_back(std::move(control));
}

void CDlgBase::ReleaseAllImages() {
    for (const auto& group : groups_) {
        for (const auto& control : group)
            control->ReleaseImages();
    }
    PruneSharedImages();
}

bool CDlgBase::LoadBackgroundFromResource(int bitmapNumber) {
    return SetBackground(LoadResourceBitmap(bitmapNumber));
}

bool CDlgBase::LoadBackgroundFromFile(const std::string& relativePath) {
    return SetBackground(LoadSkinImage(relativePath));
}

bool CDlgBase::SetBackground(SkinImage image) {
    // A failed load returns false and leaves the previous background, size and colour in place.
    if (!image.ok()) return false;
    const double s = Env().uiScale;
    backgroundSize_ = image.size();
    // The image is compared with the window in design units: a main-window background drawn at
    // UiScale 2 is not "narrower" than a window of twice its size.
    const int w = backgroundSize_.width();
    const int h = backgroundSize_.height();
    // Trim applies only when the image, scaled, is smaller than the window: with w 1127, h 740,
    // UiScale 1 and width_ 2254, 1127 < 2254, so trim is min(min(1127, 100), 740) = 100.
    trim_ = (w * s < width_ || h * s < height_) ? std::min(std::min(w, 100), h) : 0;

    const QImage& px = image.pixels();
    // 64-bit sums, as a large image times 255 per channel can exceed 32 bits.
    uint64_t red = 0, green = 0, blue = 0;
    for (int y = 0; y < px.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(px.constScanLine(y));
        for (int x = 0; x < px.width(); ++x) {
            red += qRed(line[x]);
            green += qGreen(line[x]);
            blue += qBlue(line[x]);
        }
    }
    const uint64_t count = static_cast<uint64_t>(px.width()) * px.height();
    baseColor_ = makeColour(static_cast<uint8_t>(red / count), static_cast<uint8_t>(green / count),
                            static_cast<uint8_t>(blue / count));

    // With trim 100 and UiScale 1 as above, the target is 1027 by 640.
    const QSize target(static_cast<int>((w - trim_) * s), static_cast<int>((h - trim_) * s));
    // Taken only when the decoded pixels are already target-sized and the image has the main
    // design size, so no scaling pass is needed.
    if (px.size() == target && w == kMainDesignWidth && h == kMainDesignHeight) {
        // The decoded image is already the picture at its size (a 2x image at UiScale 2.0).
        QImage composed = px;
        image.release();  // the one copy is painted on
        {
            QPainter painter(&composed);
            ComposeBackground(painter);
        }
        background_ = RunLengthImage(composed);
        return true;
    }
    // expandedTo keeps the buffer at least 1 by 1 even when the target is empty.
    QImage scaled(target.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    // Any part the image does not cover stays black.
    scaled.fill(Qt::black);
    {
        QPainter painter(&scaled);
        // Only the design-sized region of the source is stretched into the target.
        image.draw(painter, QRect(QPoint(0, 0), target),
                   QRect(0, 0, kMainDesignWidth, kMainDesignHeight));
        ComposeBackground(painter);
    }
    background_ = RunLengthImage(scaled);
    return true;
}

void CDlgBase::DrawBaseAndBackground(QPainter& painter, const QRect& client) {
    // The base colour fills the whole client area, including parts the background does not cover.
    painter.fillRect(client, ToQColor(baseColor_));
    if (background_.isNull()) return;
    // Only the part under what is being repainted.
    background_.draw(painter, paintClip_.isNull() ? client : client.intersected(paintClip_));
}

void CDlgBase::DrawBackground(QPainter& painter, const QRect& client) {
    DrawBaseAndBackground(painter, client);
    DrawControls(painter, client);
}

void CDlgBase::DrawControls(QPainter& painter, const QRect& rect) {
    // Outside a paint paintClip_ is null and the whole rect counts.
    const QRect limit = paintClip_.isNull() ? rect : rect.intersected(paintClip_);
    for (const auto& group : groups_) {
        for (const auto& control : group) {
            if (!control->displayed()) continue;
            // Each control gets only its own part of the repainted area, and none if that part is
            // empty.
            const QRect area = control->qrect().intersected(limit);
            if (!area.isEmpty()) control->Draw(painter, area);
        }
    }
}

void CDlgBase::onPaint(QPainter& painter, const QRect& clip) {
    // A minimized window paints nothing.
    if (isMinimized()) return;
    paintClip_ = clip;
    DrawBackground(painter, clientRect());
    // Reset so later calls from outside a paint are not clipped to a stale rectangle.
    paintClip_ = QRect();
}

bool CDlgBase::RepaintsWholeWindow(int id) {
    return id == 2040 || (id >= 2049 && id <= 2053) || (id >= 3001 && id <= 3004) ||
           (id >= 3007 && id <= 3009);
}

CWndPopup* CDlgBase::Popup(int slot) const {
    // at() throws std::out_of_range for a slot outside 0 to 10.
    return popups_.at(slot);
}

void CDlgBase::SetPopup(int slot, CWndPopup* popup) {
    // Any popup already in the slot is closed first, so a slot holds one popup at a time.
    ClosePopup(slot);
    popups_.at(slot) = popup;
}

void CDlgBase::ClosePopup(int slot) {
    CWndPopup* popup = popups_.at(slot);
    if (popup == nullptr) return;
    // A press left on a control other than the one under the pointer is cancelled, so it does not
    // stay pressed once the popup is gone.
    if (pressed_ != nullptr && pressed_ != hot_) {
        pressed_->CancelPress(0);
        pressed_ = nullptr;
    }
    // The slot is emptied before the close request goes out.
    popups_.at(slot) = nullptr;
    if (popup->exists()) {
        popup->postClose();  // the popup reports 1025, closes and deletes itself
    } else {
        // A popup with no window cannot close itself, so it is deleted here.
        delete popup;
    }
}

void CDlgBase::ForgetPopup(const CWndPopup* popup) {
    for (auto& slot : popups_) {
        // Every slot is checked, since one popup may sit in several.
        if (slot == popup) slot = nullptr;
    }
}

Text CDlgBase::toolTipAt(const QPoint& point) const {
    // As for the pointer's dispatch: the last eligible control containing the point.
    const CControlBase* under = nullptr;
    ForEachEligible([&](CControlBase* control) {
        // Later matches overwrite earlier ones, so the last eligible control wins, as in
        // MouseMoved.
        if (control->rect().contains(point.x(), point.y())) under = control;
    });
    return under != nullptr ? under->ToolTip() : Text();
}

bool CDlgBase::filterKey(const platform::KeyEvent& event) {
    constexpr int kVkEscape = 0x1B;
    // Anything but an Escape key-down is passed on unhandled.
    if (event.action != platform::KeyAction::Down || event.vk != kVkEscape) return false;
    const std::vector<CWndPopup*> open = OpenPopups();
    if (open.empty()) return false;
    // The front entry is the popup in the highest slot.
    open.front()->DismissAll();
    return true;
}

std::vector<CWndPopup*> CDlgBase::OpenPopups() const {
    std::vector<CWndPopup*> open;
    // Walking the slots backwards puts later slots, the submenus, first.
    for (auto it = popups_.rbegin(); it != popups_.rend(); ++it) {
        if (*it != nullptr) open.push_back(*it);
    }
    return open;
}

template <class F>
void CDlgBase::ForEachEligible(F&& f) const {
    for (const auto& group : groups_) {
        for (const auto& control : group) {
            if (control->displayed() && control->interactive()) f(control.get());
        }
    }
}

void CDlgBase::onMouse(const platform::MouseEvent& event) {
    // Only the left-button bit is passed to the controls.
    const unsigned flags = event.leftHeld ? kLeftButtonFlag : 0;
    switch (event.action) {
        case platform::MouseAction::Move:
            MouseMoved(flags, event.x, event.y);
            break;
        case platform::MouseAction::Leave:
            MouseLeft(flags);
            break;
        case platform::MouseAction::Hover:
            Hovered(event.x, event.y);
            break;
        case platform::MouseAction::LeftDown:
            LeftDown(flags, event.x, event.y);
            break;
        case platform::MouseAction::LeftUp:
            LeftUp(flags, event.x, event.y);
            break;
        case platform::MouseAction::RightUp:
            RightUp(flags, event.x, event.y);
            break;
        case platform::MouseAction::DoubleClick:
            DoubleClick(flags, event.x, event.y);
            break;
        case platform::MouseAction::RightDown:
        // These two actions reach no control.
        case platform::MouseAction::Wheel:
            break;
    }
}

void CDlgBase::MouseMoved(unsigned flags, int x, int y) {
    // One tracking request per stay in the window; MouseLeft resets the flag so the next entry
    // asks again.
    if (!tracking_) {
        trackMouse(kHoverDelayMs);
        tracking_ = true;
    }
    // While the pointer stays inside the hot control, only that control sees the move.
    if (hot_ != nullptr && hot_->rect().contains(x, y)) {
        lastPoint_ = QPoint(x, y);
        if (hot_->OnMouseMove(flags, x, y)) invalidate(hot_->qrect());
        return;
    }
    // With the button held no new hot control is chosen.
    if (leftHeld_) {
        // The pressed control follows the pointer outside its rectangle too, so a dragged
        // slider thumb keeps moving when the pointer slips off the slider's narrow band.
        if (pressed_ != nullptr && pressed_->OnMouseMove(flags, x, y))
            invalidate(pressed_->qrect());
        return;
    }
    lastPoint_ = QPoint(x, y);
    CControlBase* previous = hot_;
    CControlBase* found = nullptr;
    // Every eligible control gets the move, including those the pointer is not over, so they can
    // drop their hover look; the last containing the point becomes hot.
    ForEachEligible([&](CControlBase* control) {
        control->OnMouseMove(flags, x, y);
        if (control->rect().contains(x, y)) found = control;
    });
    // Old and new hot controls are repainted even when they are the same.
    if (previous != nullptr) invalidate(previous->qrect());
    hot_ = found;
    if (found != nullptr) invalidate(found->qrect());
}

void CDlgBase::MouseLeft(unsigned flags) {
    tracking_ = false;
    // During a held press the hot control keeps its state when the pointer leaves the window.
    if (leftHeld_ || hot_ == nullptr) return;
    // (-1, -1) lies outside every control, so the hot control returns to normal.
    hot_->OnMouseMove(flags, -1, -1);
    invalidate(hot_->qrect());
    hot_ = nullptr;
}

void CDlgBase::Hovered(int x, int y) {
    // Only a hover inside the hot control updates lastPoint_ and repaints it.
    if (hot_ != nullptr && hot_->rect().contains(x, y)) {
        lastPoint_ = QPoint(x, y);
        invalidate(hot_->qrect());
    }
}

void CDlgBase::LeftDown(unsigned flags, int x, int y) {
    // A press left on some other control is cancelled before a new one starts.
    if (pressed_ != nullptr && pressed_ != hot_) {
        pressed_->CancelPress(0);
        pressed_ = nullptr;
    }
    if (hot_ != nullptr && hot_->rect().contains(x, y)) {
        leftHeld_ = true;
        pressed_ = hot_;
        pressedRect_ = hot_->rect();
        CControlBase* control = hot_;
        if (control->OnLButtonDown(flags, x, y)) invalidate(control->qrect());
        // Capture keeps the moves and the release coming to this window while the button is held,
        // even outside it.
        if (!captured_) {
            setCapture(true);
            captured_ = true;
        }
    } else {
        pressedRect_ = kNoRect;
        // A press on no control drags the window.
        startSystemMove();
    }
}

void CDlgBase::LeftUp(unsigned flags, int x, int y) {
    if (captured_) {
        captured_ = false;
        setCapture(false);
    }
    leftHeld_ = false;
    // The release goes to the hot control, which may differ from the one pressed.
    if (CControlBase* control = hot_) {
        if (control->OnLButtonUp(flags, x, y)) {
            if (RepaintsWholeWindow(control->id())) {
                invalidate();
            } else {
                invalidate(control->qrect());
            }
        }
        // lastPoint_ is kept when the release lands in the pressed rectangle or in the control,
        // and cleared to (-1, -1) otherwise.
        const bool keep = pressedRect_.contains(x, y) || control->rect().contains(x, y);
        lastPoint_ = keep ? QPoint(x, y) : QPoint(-1, -1);
    }
    doubleClicked_ = false;
    pressedRect_ = kNoRect;
}

void CDlgBase::RightUp(unsigned flags, int x, int y) {
    // Only group 0 is searched, and the event goes to hot_, not to the control found.
    for (const auto& control : groups_[0]) {
        if (control->displayed() && control->interactive() && control->rect().contains(x, y)) {
            if (hot_ != nullptr && hot_->OnRButtonUp(flags, x, y)) invalidate(hot_->qrect());
            return;
        }
    }
}

void CDlgBase::DoubleClick(unsigned flags, int x, int y) {
    if (hot_ == nullptr) return;
    CControlBase* found = nullptr;
    ForEachEligible([&](CControlBase* control) {
        // Unlike MouseMoved, the first eligible control containing the point is taken here, and
        // only its rectangle is used; the event itself goes to hot_.
        if (found == nullptr && control->rect().contains(x, y)) found = control;
    });
    if (found == nullptr) return;
    CControlBase* control = hot_;
    if (control->OnLButtonDblClk(flags, x, y)) invalidate(control->qrect());
    pressedRect_ = found->rect();
    doubleClicked_ = true;
}

}  // namespace vexmo::ui

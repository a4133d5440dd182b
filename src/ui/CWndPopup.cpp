/*
 * Implements the popup base. Create stores the owner notification details and lets the subclass
 * fill items through BuildItems, and each added item reruns Layout, which stacks items and
 * separators and resizes the window. Mouse events become calls to the subclass hooks OnHover,
 * OnPress, OnChoose and OnRightClick, with a repaint whenever a hook returns true. The Standard
 * helpers supply the usual hot-item rules and look. Choices reach the owner as notifyMessage with
 * a pointer to the popup's choice record and loss of activation as a per-kind message, and closing
 * ends with the popup deleting itself.
 */
#include "ui/CWndPopup.h"

#include <QPainter>
#include <algorithm>

#include "ui/CDlgBase.h"
#include "ui/UiEnvironment.h"
#include "ui/UiText.h"

namespace vexmo::ui {

namespace {
constexpr int kHoverDelayMs = 50;
constexpr int kVkEscape = 0x1B;
constexpr Colour kSeparatorColour = 0xDEA035;
constexpr Colour kHotTextColour = 0xFFFFFF;
constexpr Colour kTextColour = 0xB4B4B4;
// The part of each item image that is drawn, stretched over the item's rectangle.
const QRect kItemSource(0, 0, 190, 22);
}  // namespace

CWndPopup::CWndPopup(int kind) : kind_(kind), font_(MakeControlFont()) {
    // Without resource 151, the frame keeps its default image.
    if (auto frame = LoadResourceImage(151)) frame_ = std::move(*frame);
}

CWndPopup::~CWndPopup() = default;

// Kinds not listed return 0, and onActivationLost then sends nothing.
uint32_t CWndPopup::DeactivationMessage(int kind) {
    switch (kind) {
        case 0:
            return 1029;
        case 2:
            return 1042;
        case 3:
            return 1045;
        case 6:
            return 1057;
        case 7:
            return 1126;
        case 8:
            return 1136;
        case 9:
            return 1146;
        case 10:
            return 1156;
        case 11:
            return 1159;
        case 12:
            return 1162;
        case 13:
            return 1165;
        case 14:
            return 1168;
        case 15:
            return 1170;
        default:
            return 0;
    }
}

bool CWndPopup::Create(platform::Window* owner, const Rect& screenRect, uint32_t notifyMessage,
                       int ownerControlId) {
    notifyMessage_ = notifyMessage;
    ownerControlId_ = ownerControlId;
    requestedPos_ = QPoint(screenRect.left, screenRect.top);
    // On failure, no items are built and the window is not shown.
    if (!create(platform::WindowKind::Popup, owner, ToQRect(screenRect))) return false;
    BuildItems();
    Layout();
    invalidate();
    // Moved after the items have resized the window, so the top-left stays where asked whatever
    // size Layout chose.
    move(requestedPos_);
    show(true);
    return true;
}

int CWndPopup::AddItem(const Text& text, int itemId, bool hasSubmenu) {
    PopupItem item;
    item.itemId = itemId;
    item.text = text;
    item.hasSubmenu = hasSubmenu;
    items_.push_back(std::move(item));
    Layout();
    // The count is also the one-based position of the new item.
    return static_cast<int>(items_.size());
}

int CWndPopup::AddSeparator() {
    PopupItem item;
    item.isSeparator = true;
    items_.push_back(std::move(item));
    Layout();
    return static_cast<int>(items_.size());
}

void CWndPopup::SetDesignWidth(int designWidth) {
    designWidth_ = designWidth;
    Layout();
}

void CWndPopup::Layout() {
    const double s = Env().uiScale;
    const int left = static_cast<int>(s);
    const int right = static_cast<int>((designWidth_ - 1) * s);
    // Positions accumulate in double and are truncated per rectangle, so rounding does not build
    // up. Example at scale 1 and width 162: items span x 1..161, a first item covers y 1..23, a
    // following separator covers 25..26 and moves y to 27, and the window is y + 1 high.
    double y = s;
    for (PopupItem& item : items_) {
        if (item.isSeparator) {
            item.rect = {left, static_cast<int>(y + 2 * s), right, static_cast<int>(y + 3 * s)};
            y += 4 * s;
        } else {
            item.rect = {left, static_cast<int>(y), right,
                         static_cast<int>(y + kDesignItemHeight * s)};
            y += kDesignItemHeight * s;
        }
    }
    resize(QSize(static_cast<int>(designWidth_ * s), static_cast<int>(y + s)));
}

void CWndPopup::LoadItemImages(const std::string& normal, const std::string& hover,
                               const std::string& normalSub, const std::string& hoverSub) {
    itemImages_ = {LoadSkinImage(normal), LoadSkinImage(hover), LoadSkinImage(normalSub),
                   LoadSkinImage(hoverSub)};
}

void CWndPopup::ChooseCurrent(const Text& text, std::array<uint8_t, 3> code) {
    choice_.text = text;
    choice_.code = code;
    // The pointer is to this popup's own record, which the next choice overwrites and the popup's
    // deletion frees, so the owner copies what it needs.
    SendToOwner(notifyMessage_, static_cast<uintptr_t>(ownerControlId_),
                reinterpret_cast<intptr_t>(&choice_));
}

intptr_t CWndPopup::SendToOwner(uint32_t message, uintptr_t wparam, intptr_t lparam) {
    return owner() != nullptr ? owner()->send(message, wparam, lparam) : 0;
}

void CWndPopup::onPaint(QPainter& painter, const QRect& clip) {
    const QRect client = clientRect();
    painter.fillRect(client, Qt::black);
    DrawItems(painter, client);
    DrawItemsOver(painter, client);
}

void CWndPopup::DrawStandardItems(QPainter& painter) {
    const unsigned format = kTextCenter | kTextVCenter | kTextSingleLine | kTextWordEllipsis;
    for (size_t i = 0; i < items_.size(); ++i) {
        const PopupItem& item = items_[i];
        const QRect rect = ToQRect(item.rect);
        if (item.isSeparator) {
            painter.fillRect(rect, ToQColor(kSeparatorColour));
            continue;
        }
        const bool hot = static_cast<int>(i) == hotItem_;
        // Submenu adds 2 and hot adds 1, matching the order of LoadItemImages; for example, a hot
        // submenu item uses image 3.
        itemImages_[(item.hasSubmenu ? 2 : 0) + (hot ? 1 : 0)].draw(painter, rect, kItemSource);
        DrawText(painter, font_, item.text, rect.adjusted(2, 0, -2, 0),
                 hot ? kHotTextColour : kTextColour, format);
    }
}

bool CWndPopup::StandardHover(const QPoint& point) {
    // Staying inside the current hot item needs no scan and reports no change.
    if (hotItem_ >= 0 && hotItem_ < static_cast<int>(items_.size()) &&
        items_[hotItem_].rect.contains(point.x(), point.y())) {
        return false;
    }
    const int old = hotItem_;
    hotItem_ = -1;
    for (size_t i = 0; i < items_.size(); ++i) {
        // Separators are never hot; a point over no item leaves hotItem at -1.
        if (!items_[i].isSeparator && items_[i].rect.contains(point.x(), point.y())) {
            hotItem_ = static_cast<int>(i);
            break;
        }
    }
    return old != hotItem_;
}

int CWndPopup::StandardChosenIndex(const QPoint& point) {
    if (hotItem_ >= 0 && hotItem_ < static_cast<int>(items_.size()) &&
        items_[hotItem_].rect.contains(point.x(), point.y())) {
        // A successful choice keeps hotItem as it is.
        return hotItem_;
    }
    hotItem_ = -1;
    invalidate();
    return -1;
}

void CWndPopup::onMouse(const platform::MouseEvent& event) {
    const QPoint point(event.x, event.y);
    switch (event.action) {
        case platform::MouseAction::Move:
            if (!tracking_) {
                // Requested once per entry; Leave clears tracking_, so the next move asks again.
                trackMouse(kHoverDelayMs);
                tracking_ = true;
            }
            // While the left button is held, plain moves change no hover, but the delayed Hover
            // event still applies it.
            if (!leftHeld_ && OnHover(point)) invalidate();
            break;
        case platform::MouseAction::Hover:
            if (OnHover(point)) invalidate();
            break;
        case platform::MouseAction::Leave:
            tracking_ = false;
            if (!leftHeld_ && OnHover(point)) invalidate();
            break;
        case platform::MouseAction::LeftDown:
            leftHeld_ = true;
            if (!captured_) {
                // Captures so that the release still arrives when the pointer has left the popup.
                setCapture(true);
                captured_ = true;
            }
            if (OnPress(point)) invalidate();
            break;
        case platform::MouseAction::LeftUp:
            if (captured_) {
                captured_ = false;
                setCapture(false);
            }
            leftHeld_ = false;
            if (OnChoose(point)) invalidate();
            break;
        case platform::MouseAction::RightUp:
            OnRightClick(point);
            break;
        default:
            break;
    }
}

void CWndPopup::onActivationLost() {
    if (const uint32_t message = DeactivationMessage(kind_)) {
        // The owner control identifier goes as wparam and the popup's kind as lparam.
        SendToOwner(message, static_cast<uintptr_t>(ownerControlId_), kind_);
    }
}

bool CWndPopup::filterKey(const platform::KeyEvent& event) {
    // Only an Escape key-down is taken; every other key passes on.
    if (event.action != platform::KeyAction::Down || event.vk != kVkEscape) return false;
    DismissAll();
    return true;
}

void CWndPopup::onDismissed() {
    DismissAll();
}

void CWndPopup::DismissAll() {
    auto* dialog = dynamic_cast<CDlgBase*>(owner());
    // Without a dialog owner, only this popup loses the activation.
    if (dialog == nullptr) {
        onActivationLost();
        return;
    }
    // The pointer no longer keeps any of them open (the owners' rules spare a menu under it).
    for (CWndPopup* popup : dialog->OpenPopups())
        popup->tracking_ = false;
    for (CWndPopup* popup : dialog->OpenPopups()) {
        // An earlier popup's rule may have closed this one already.
        const std::vector<CWndPopup*> open = dialog->OpenPopups();
        // A popup that closed has deleted itself, so only popups still listed are called.
        if (std::find(open.begin(), open.end(), popup) != open.end()) popup->onActivationLost();
    }
}

void CWndPopup::onCloseRequest() {
    // Leaves the owner's list first, so DismissAll and the owner no longer reach it while it
    // closes.
    if (auto* dialog = dynamic_cast<CDlgBase*>(owner())) dialog->ForgetPopup(this);
    SendToOwner(kClosedMessage, 0, 0);
    // Closing the active popup takes the activation from it first, as any window that goes.
    if (isActive()) onActivationLost();
    // Nothing may use the popup after delete this.
    destroy();
    delete this;
}

void CWndPopup::onOwnerGone() {
    // The owner is gone, so no message is sent; the popup only destroys and deletes itself.
    destroy();
    delete this;
}

}  // namespace vexmo::ui

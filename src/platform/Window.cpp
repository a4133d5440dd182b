/*
 * Implements Window by forwarding nearly every call to its WindowHost, which services() creates in
 * create() and destroy() takes away; without a host, calls do nothing and queries answer false, -1
 * or an empty value. Besides the host, a window keeps an owner link: owner_ points up and owned_
 * lists the windows created with this one as owner, kept in step by create() and the destructor.
 * hostMutex_ guards host_ in create, destroy and post. The default handlers do nothing, except
 * that a close request or the owner's end destroys the platform window.
 */
#include "platform/Window.h"

#include <algorithm>

#include "platform/Services.h"

namespace vexmo::platform {

Window::Window() = default;

Window::~Window() {
    // Windows this one owns lose their owner first, so none of them reports to a dead window.
    for (Window* child : std::vector<Window*>(owned_)) {
        child->owner_ = nullptr;
        child->onOwnerGone();
    }
    owned_.clear();
    destroy();
    // Leaving the owner's list keeps the owner's own destructor from calling onOwnerGone on this
    // freed object.
    if (owner_ != nullptr) std::erase(owner_->owned_, this);
}

bool Window::create(WindowKind kind, Window* owner, const QRect& screenRect) {
    // A second create is refused before anything changes, the owner link included.
    if (host_ != nullptr) return false;
    kind_ = kind;
    // Relinked only on a change, so calling create again after destroy with the same owner leaves
    // a single entry in its owned_.
    if (owner_ != owner) {
        if (owner_ != nullptr) std::erase(owner_->owned_, this);
        owner_ = owner;
        if (owner_ != nullptr) owner_->owned_.push_back(this);
    }
    // The host is built outside the lock; the lock covers only the assignment, so a post from
    // another thread sees either no host or a finished one.
    auto host = services().createHost(*this, kind, owner, screenRect);
    std::lock_guard lock(hostMutex_);
    host_ = std::move(host);
    // A backend that returns no host makes this false, while the owner link set above stays.
    return host_ != nullptr;
}

void Window::destroy() {
    std::unique_ptr<WindowHost> host;
    {
        std::lock_guard lock(hostMutex_);
        host = std::move(host_);
    }
    if (host == nullptr) return;
    host->detach();
    // Without services, the host is simply deleted when this scope ends.
    if (hasServices()) services().retireHost(std::move(host));
}

intptr_t Window::onMessage(const Message&) {
    return 0;
}
void Window::onTimer(int) {}
void Window::onPaint(QPainter&, const QRect&) {}
void Window::onMouse(const MouseEvent&) {}
bool Window::filterKey(const KeyEvent&) {
    return false;
}
void Window::onCloseRequest() {
    destroy();
}
void Window::onActivationLost() {}
void Window::onDismissed() {
    onActivationLost();
}
void Window::onEditChanged(int) {}
Text Window::toolTipAt(const QPoint&) const {
    return {};
}
void Window::onOwnerGone() {
    destroy();
}

void Window::post(const Message& message) {
    std::lock_guard lock(hostMutex_);
    if (host_ != nullptr) host_->post(message);
}

void Window::postClose() {
    if (host_ != nullptr) host_->postClose();
}

void Window::setTimer(int id, int ms) {
    if (host_ != nullptr) host_->setTimer(id, ms);
}

void Window::killTimer(int id) {
    if (host_ != nullptr) host_->killTimer(id);
}

// An empty rectangle is skipped, which covers invalidate() on a window without a host: its client
// rectangle is 0 by 0.
void Window::invalidate(const QRect& clientRect) {
    if (host_ != nullptr && !clientRect.isEmpty()) host_->invalidate(clientRect);
}

void Window::invalidate() {
    invalidate(clientRect());
}

void Window::paintNow() {
    if (host_ != nullptr) host_->paintNow();
}

int Window::runModal(bool showWindow) {
    if (host_ == nullptr) return -1;
    // The owner is read before the nested loop; afterwards its host is checked again, since the
    // owner's platform window may have been destroyed during the run.
    Window* owner = owner_;
    const int result = host_->runModal(showWindow);
    // The pointer may have gone anywhere: a control of the owner must not keep a hover look.
    if (owner != nullptr && owner->host_ != nullptr) owner->host_->refreshPointer();
    return result;
}

void Window::endModal(int result) {
    if (host_ != nullptr) host_->endModal(result);
}

bool Window::inModal() const {
    return host_ != nullptr && host_->inModal();
}

void Window::setGeometry(const QRect& screenRect) {
    if (host_ != nullptr) host_->setGeometry(screenRect);
}

QRect Window::geometry() const {
    return host_ != nullptr ? host_->geometry() : QRect();
}

void Window::move(const QPoint& topLeft) {
    // Both move and resize read and rewrite the whole geometry; without a host the read is an
    // empty rectangle and the write does nothing.
    QRect r = geometry();
    r.moveTopLeft(topLeft);
    setGeometry(r);
}

void Window::resize(const QSize& size) {
    QRect r = geometry();
    r.setSize(size);
    setGeometry(r);
}

void Window::show(bool activate) {
    // A popup shown while a key hook runs is shown without being activated.
    if (host_ != nullptr) host_->show(activate && mayTakeFocus());
}

void Window::showMinimized() {
    if (host_ != nullptr) host_->showMinimized();
}

void Window::showNormal() {
    if (host_ != nullptr) host_->showNormal();
}

void Window::hide() {
    if (host_ != nullptr) host_->hide();
}

bool Window::isVisible() const {
    return host_ != nullptr && host_->isVisible();
}
bool Window::isMinimized() const {
    return host_ != nullptr && host_->isMinimized();
}

void Window::activate() {
    if (host_ != nullptr && mayTakeFocus()) host_->activate();
}

bool Window::mayTakeFocus() const {
    // A menu never takes the keyboard from a window whose keys a hook is capturing.
    return kind_ != WindowKind::Popup || !services().hookRunning();
}

bool Window::isActive() const {
    return host_ != nullptr && host_->isActive();
}

void Window::setTopMost(bool topMost) {
    if (host_ != nullptr) host_->setTopMost(topMost);
}

void Window::setOpacity(double opacity) {
    if (host_ != nullptr) host_->setOpacity(opacity);
}

void Window::setTitle(const Text& title) {
    if (host_ != nullptr) host_->setTitle(title);
}

void Window::setIcon(const QImage& icon) {
    if (host_ != nullptr) host_->setIcon(icon);
}

void Window::trackMouse(int hoverMs) {
    if (host_ != nullptr) host_->trackMouse(hoverMs);
}

void Window::setCapture(bool capture) {
    if (host_ != nullptr) host_->setCapture(capture);
}

void Window::startSystemMove() {
    if (host_ != nullptr) host_->startSystemMove();
}

std::unique_ptr<EditField> Window::createEditField(int id, const QRect& clientRect) {
    return host_ != nullptr ? host_->createEditField(id, clientRect) : nullptr;
}

}  // namespace vexmo::platform

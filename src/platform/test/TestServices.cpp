/*
 * An in-memory platform for tests: TestServices hands out TestWindow hosts and keeps virtual time,
 * timers, posted messages, scheduled requests and queued answers for dialogs, processes, tray
 * menus and instance locks. Time moves only through advance, sleep, or the loops of a modal run, a
 * held file dialog and an instance request, and each step fires the earliest due timer or request
 * arrival, then drains finished processes and posted messages. TestWindow stands in for a desktop
 * window: it paints into a QImage only when image() is read and turns simulated pointer and key
 * input into the Window's notices, with hover and leave as the desktop reports them. TestEditField
 * keeps its text and selection and registers in its host's list; TestInstanceLock joins the locks
 * of one test through a map of keys.
 */
#include "platform/test/TestServices.h"

#include <QPainter>
#include <algorithm>
#include <stdexcept>

namespace vexmo::platform::test {

namespace {

// setTimer raises any shorter period to this, so a 0 ms timer fires every 10 ms of virtual time
// instead of again and again at one instant.
constexpr int kMinTimerMs = 10;  // shortest timer period, as the desktop's timers
// processPosted throws once a single drain handles more items than this.
constexpr int kMaxPostedPerDrain = 1000000;

// The virtual-key code a typed character comes from, 0 when it has none of its own.
int vkOfChar(char16_t ch) {
    // Lower-case letters map to upper-case codes: 'c' gives 'A' + 2, that is 'C'.
    if (ch >= u'a' && ch <= u'z') return 'A' + (ch - u'a');
    if (ch >= u'A' && ch <= u'Z') return ch;
    if (ch >= u'0' && ch <= u'9') return ch;
    if (ch == u' ') return 0x20;
    if (ch == 8) return 0x08;
    return 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TestWindow

TestWindow::TestWindow(TestServices& services, Window& window, WindowKind kind, Window* owner,
                       const QRect& screenRect)
    : services_(services),
      window_(&window),
      kind_(kind),
      name_(window.name()),
      ownerName_(owner != nullptr ? owner->name() : std::string()),
      geometry_(screenRect) {
    // At least 1x1, so a window of zero width or height still has an image to read.
    buffer_ = QImage(std::max(1, screenRect.width()), std::max(1, screenRect.height()),
                     QImage::Format_ARGB32_Premultiplied);
    buffer_.fill(Qt::black);
}

// Edit fields that outlive this host see a null host_ and stop reaching into it.
TestWindow::~TestWindow() {
    for (TestEditField* edit : edits_)
        edit->host_ = nullptr;
}

// A second call does nothing; afterwards window_ is null, so input and painting return early, and
// forget drops this host's timers, posted messages and activation.
void TestWindow::detach() {
    if (window_ == nullptr) return;
    window_ = nullptr;
    visible_ = false;
    services_.forget(this);
}

// Queued under postedMutex_, the lock processPosted takes; the Window sees the message only when
// the queue is drained.
void TestWindow::post(const Message& message) {
    std::lock_guard lock(services_.postedMutex_);
    services_.posted_.push_back({this, false, message});
}

void TestWindow::postClose() {
    std::lock_guard lock(services_.postedMutex_);
    services_.posted_.push_back({this, true, {}});
}

// schedule replaces a timer with the same host and id, so setting it again restarts the period.
void TestWindow::setTimer(int id, int ms) {
    services_.schedule(this, id, std::max(ms, kMinTimerMs));
}

void TestWindow::killTimer(int id) {
    services_.unschedule(this, id);
}

// Only marks the area, clipped to the client rectangle; painting waits until image() is read.
void TestWindow::invalidate(const QRect& clientRect) {
    dirty_ += clientRect.intersected(QRect(QPoint(0, 0), geometry_.size()));
}

// Paints lazily: the whole dirty region in one onPaint, clipped to that region, and counted; a
// detached host returns its last picture.
const QImage& TestWindow::image() {
    if (window_ != nullptr && !dirty_.isEmpty()) {
        const QRegion region = dirty_;
        // Cleared before onPaint, so areas invalidated while painting stay dirty for the next
        // read.
        dirty_ = QRegion();
        QPainter painter(&buffer_);
        painter.setClipRegion(region);
        window_->onPaint(painter, region.boundingRect());
        ++paintCount_;
    }
    return buffer_;
}

// An endModal that came before this call makes it return that result at once without showing the
// window; otherwise runModalLoop moves virtual time until endModal or detach. The result goes back
// to -1 once read.
int TestWindow::runModal(bool showWindow) {
    if (window_ == nullptr) return -1;
    ++modalDepth_;
    if (!endRequested_) {
        if (showWindow) show(true);
        services_.modalsRun_.push_back(name());
        services_.runModalLoop(*this);
    }
    --modalDepth_;
    endRequested_ = false;
    const int result = modalResult_;
    modalResult_ = -1;
    return result;
}

// Only sets the flag; runModalLoop notices it between steps of virtual time.
void TestWindow::endModal(int result) {
    modalResult_ = result;
    endRequested_ = true;
    visible_ = false;
}

// A new size rebuilds the buffer with the old picture at the top left and the whole client area
// dirty: 100x50 to 120x50 keeps the left 100 columns and repaints all. A move alone keeps the
// buffer.
void TestWindow::setGeometry(const QRect& screenRect) {
    if (screenRect.size() != geometry_.size()) {
        QImage resized(std::max(1, screenRect.width()), std::max(1, screenRect.height()),
                       QImage::Format_ARGB32_Premultiplied);
        resized.fill(Qt::black);
        QPainter(&resized).drawImage(0, 0, buffer_);
        buffer_ = resized;
        dirty_ += QRect(QPoint(0, 0), screenRect.size());
    }
    geometry_ = screenRect;
}

void TestWindow::show(bool activateIt) {
    // Only a hidden window becoming visible is repainted.
    if (!visible_) dirty_ += QRect(QPoint(0, 0), geometry_.size());
    visible_ = true;
    minimized_ = false;
    if (activateIt) activate();
}

void TestWindow::showMinimized() {
    minimized_ = true;
    // Losing activation this way makes setActive send onActivationLost.
    if (services_.active_ == this) services_.setActive(nullptr);
}

void TestWindow::hide() {
    visible_ = false;
    if (services_.active_ == this) services_.setActive(nullptr);
}

void TestWindow::activate() {
    // Overlay windows never take activation.
    if (kind_ != WindowKind::Overlay) services_.setActive(this);
}

bool TestWindow::isActive() const {
    return services_.active_ == this;
}

void TestWindow::trackMouse(int hoverMs) {
    // The hover delay is at least 1 ms; when the pointer is not inside, the timer is armed by the
    // next Move inside.
    trackHoverMs_ = std::max(hoverMs, 1);
    trackLeave_ = true;
    if (pointerInside_) services_.schedule(this, TestServices::kHoverTimer, trackHoverMs_);
}

void TestWindow::setCapture(bool capture) {
    captured_ = capture;
    // While captured, moves outside were delivered without a leave, so the leave is reported when
    // the capture ends.
    if (!capture && !pointerInside_ && trackLeave_) pointerLeft();
}

std::unique_ptr<EditField> TestWindow::createEditField(int id, const QRect& clientRect) {
    return std::make_unique<TestEditField>(*this, id, clientRect);
}

std::vector<TestEditField*> TestWindow::editFields() const {
    return edits_;
}

TestEditField* TestWindow::editField(int id) const {
    auto it = std::find_if(edits_.begin(), edits_.end(), [id](auto* e) { return e->id() == id; });
    return it == edits_.end() ? nullptr : *it;
}

// When fields overlap, the last visible and enabled field containing the point keeps the focus.
void TestWindow::takeFocusAt(const QPoint& point) {
    // As on the desktop: a press on a field gives it the keyboard, a press anywhere else takes
    // the keyboard to the window itself.
    focusedEditId_ = -1;
    for (TestEditField* edit : edits_) {
        if (edit->visible() && edit->enabled() && edit->geometry().contains(point)) {
            focusedEditId_ = edit->id();
        }
    }
}

TestEditField* TestWindow::focusedEdit() const {
    return focusedEditId_ < 0 ? nullptr : editField(focusedEditId_);
}

// Outside the client area nothing is delivered unless the mouse is captured, and the first Move
// out after being inside reports a leave. Otherwise the pointer position and its screen position
// are updated, presses activate and move the keyboard focus, and each Move inside restarts the
// hover delay.
void TestWindow::mouse(MouseAction action, int x, int y) {
    if (window_ == nullptr) return;
    const bool inside = QRect(QPoint(0, 0), geometry_.size()).contains(x, y);
    // Cleared before the early return, so a release outside does not leave the button held.
    if (action == MouseAction::LeftUp) leftHeld_ = false;
    if (!inside && !captured_) {
        if (action == MouseAction::Move && pointerInside_) {
            pointer_ = QPoint(x, y);
            pointerLeft();
        }
        return;  // nothing reaches a window the pointer is not over, unless it captured the mouse
    }
    pointer_ = QPoint(x, y);
    // Under capture this may be false while events still reach the window.
    pointerInside_ = inside;
    services_.pointerOnScreen_ = geometry_.topLeft() + pointer_;
    switch (action) {
        case MouseAction::LeftDown:
        case MouseAction::DoubleClick:
            leftHeld_ = true;
            [[fallthrough]];
        case MouseAction::RightDown:
            activate();
            takeFocusAt(QPoint(x, y));
            break;
        case MouseAction::LeftUp:
            leftHeld_ = false;
            break;
        case MouseAction::Move:
            // -1 means no hover is wanted (fireHover and pointerLeft set it); each Move restarts
            // the delay, so Hover comes only after the pointer rests.
            if (trackHoverMs_ >= 0 && inside) {
                services_.schedule(this, TestServices::kHoverTimer, trackHoverMs_);
            }
            break;
        default:
            break;
    }
    // Checked again because activate calls into other windows' handlers first.
    if (window_ != nullptr) window_->onMouse({action, x, y, leftHeld_});
}

void TestWindow::fireHover() {
    // Hover fires once; later moves do not arm it again until trackMouse is called.
    trackHoverMs_ = -1;
    if (window_ != nullptr && pointerInside_) {
        window_->onMouse({MouseAction::Hover, pointer_.x(), pointer_.y(), leftHeld_});
    }
}

void TestWindow::mouseMove(int x, int y) {
    mouse(MouseAction::Move, x, y);
}
void TestWindow::leftDown(int x, int y) {
    mouse(MouseAction::LeftDown, x, y);
}
void TestWindow::leftUp(int x, int y) {
    mouse(MouseAction::LeftUp, x, y);
}

void TestWindow::click(int x, int y) {
    mouseMove(x, y);
    leftDown(x, y);
    leftUp(x, y);
}

// The second press arrives as DoubleClick, not LeftDown, each followed by its LeftUp.
void TestWindow::doubleClick(int x, int y) {
    mouseMove(x, y);
    leftDown(x, y);
    leftUp(x, y);
    mouse(MouseAction::DoubleClick, x, y);
    leftUp(x, y);
}

void TestWindow::rightClick(int x, int y) {
    mouseMove(x, y);
    mouse(MouseAction::RightDown, x, y);
    mouse(MouseAction::RightUp, x, y);
}

// The Wheel notice goes straight to onMouse, so it neither activates the window nor moves the
// focus; steps are whole notches.
void TestWindow::wheel(int x, int y, int steps) {
    mouseMove(x, y);
    if (window_ == nullptr) return;
    MouseEvent event{MouseAction::Wheel, x, y, leftHeld_};
    event.wheelSteps = steps;
    window_->onMouse(event);
}

void TestWindow::leave() {
    // The leave is reported at (-1, -1).
    pointer_ = QPoint(-1, -1);
    pointerLeft();
}

// Checks the last screen pointer position against the current geometry: with the window at (100,
// 100) and the pointer at (150, 120), a visible window gets a Move at (50, 20); a window that
// thought the pointer inside but no longer has it gets a leave.
void TestWindow::refreshPointer() {
    const QPoint point = services_.pointerOnScreen_ - geometry_.topLeft();
    if (visible_ && QRect(QPoint(0, 0), geometry_.size()).contains(point)) {
        mouse(MouseAction::Move, point.x(), point.y());
        return;
    }
    if (!pointerInside_) return;  // it knows the pointer is elsewhere
    pointer_ = point;
    pointerLeft();
}

void TestWindow::pointerLeft() {
    pointerInside_ = false;
    // A leave is reported once for each trackMouse call, and it cancels any pending hover.
    if (!trackLeave_) return;
    trackLeave_ = false;
    trackHoverMs_ = -1;
    services_.unschedule(this, TestServices::kHoverTimer);
    if (window_ != nullptr) {
        window_->onMouse({MouseAction::Leave, pointer_.x(), pointer_.y(), leftHeld_});
    }
}

// Design coordinates are scaled and truncated: at scale 1.5, (10, 21) becomes (15, 31).
void TestWindow::clickDesign(int x, int y) {
    const double s = services_.designScale();
    click(static_cast<int>(x * s), static_cast<int>(y * s));
}

void TestWindow::moveDesign(int x, int y) {
    const double s = services_.designScale();
    mouseMove(static_cast<int>(x * s), static_cast<int>(y * s));
}

bool TestWindow::deliverKey(const KeyEvent& event) {
    if (event.action != KeyAction::Char) {
        // Down and Up go to the keyboard hooks first; characters do not.
        services_.deliverHookKey(event.vk, event.action == KeyAction::Up);
    }
    // A key a hook of this window captures goes no further, as on the Qt backend.
    if (services_.hookCaptures(window_)) return true;
    // True when the window consumed the key.
    return window_ != nullptr && window_->filterKey(event);
}

void TestWindow::keyDown(int vk) {
    deliverKey({KeyAction::Down, vk, 0, focusedEditId_});
}
void TestWindow::keyUp(int vk) {
    deliverKey({KeyAction::Up, vk, 0, focusedEditId_});
}

void TestWindow::pressKey(int vk) {
    keyDown(vk);
    keyUp(vk);
}

// Sends Down, Char and Up; a consumed Down stops both the Char and the Up, and a Char the window
// does not consume goes to the focused field.
void TestWindow::typeChar(char16_t ch) {
    const int vk = vkOfChar(ch);
    if (deliverKey({KeyAction::Down, vk, 0, focusedEditId_})) return;
    if (!deliverKey({KeyAction::Char, 0, ch, focusedEditId_})) {
        if (TestEditField* edit = focusedEdit()) edit->typeChar(ch);
    }
    deliverKey({KeyAction::Up, vk, 0, focusedEditId_});
}

void TestWindow::typeText(const Text& text) {
    for (char16_t ch : text)
        typeChar(ch);
}

void TestWindow::close() {
    // Asks like a title-bar close; onCloseRequest decides whether the window closes.
    if (window_ != nullptr) window_->onCloseRequest();
}

// ---------------------------------------------------------------------------------------------
// TestEditField

TestEditField::TestEditField(TestWindow& host, int id, const QRect& rect)
    : EditField(id), host_(&host), rect_(rect) {
    // The host's destructor nulls host_, so the field never reaches a destroyed host.
    host.edits_.push_back(this);
}

TestEditField::~TestEditField() {
    if (host_ != nullptr) {
        std::erase(host_->edits_, this);
        // Focus is cleared only when no other field with the same id remains.
        if (host_->focusedEditId_ == id() && host_->editField(id()) == nullptr) {
            host_->focusedEditId_ = -1;
        }
    }
}

void TestEditField::setText(const Text& text) {
    text_ = text;
    // The selection goes back to the start and onEditChanged follows, as after typing.
    selStart_ = selEnd_ = 0;
    if (host_ != nullptr && host_->window_ != nullptr) host_->window_->onEditChanged(id());
}

void TestEditField::setSelection(int start, int end) {
    const int size = static_cast<int>(text_.size());
    // Ordered and clamped to the text: setSelection(9, -2) on "abc" gives 0 to 3.
    selStart_ = std::clamp(std::min(start, end), 0, size);
    selEnd_ = std::clamp(std::max(start, end), 0, size);
}

void TestEditField::caretToEnd() {
    selStart_ = selEnd_ = static_cast<int>(text_.size());
}

void TestEditField::setFocus() {
    if (host_ != nullptr) host_->focusedEditId_ = id();
}

bool TestEditField::hasFocus() const {
    return host_ != nullptr && host_->focusedEditId_ == id();
}

// A disabled field ignores typing. A backspace with no selection removes the character before the
// caret, otherwise it removes the selection; any other character replaces the selection and the
// caret goes after it: "abcd" with 1 to 3 selected and 'x' typed gives "axd" with the caret at 2.
void TestEditField::typeChar(char16_t ch) {
    if (!enabled_) return;
    if (ch == 8) {
        if (selStart_ == selEnd_ && selStart_ > 0) --selStart_;
        text_.erase(selStart_, selEnd_ - selStart_);
    } else {
        text_.replace(selStart_, selEnd_ - selStart_, 1, ch);
        ++selStart_;
    }
    selEnd_ = selStart_;
    if (host_ != nullptr && host_->window_ != nullptr) host_->window_->onEditChanged(id());
}

// ---------------------------------------------------------------------------------------------
// TestTray

void TestTray::add(Window& target, uint32_t callbackMessage, int iconId, const QImage&,
                   const Text& tip) {
    target_ = &target;
    callbackMessage_ = callbackMessage;
    iconId_ = iconId;
    tip_ = tip;
    // The icon is shown only while the tray counts as available.
    shown_ = available_;
}

void TestTray::sendEvent(intptr_t event) {
    // Events before add or while the icon is not shown are dropped; the icon id goes out as the
    // first message parameter.
    if (shown_ && target_ != nullptr) {
        target_->post(callbackMessage_, static_cast<uintptr_t>(iconId_), event);
    }
}

// Records the items and answers with the queued ids in order, 0 once none is left.
int TestTray::trackMenu(const std::vector<MenuItem>& items) {
    lastMenu_ = items;
    if (menuAnswers_.empty()) return 0;
    const int id = menuAnswers_.front();
    menuAnswers_.pop_front();
    return id;
}

// ---------------------------------------------------------------------------------------------
// Single instance inside one test process

class TestInstanceLock final : public InstanceLock {
public:
    TestInstanceLock(TestServices& services, std::string key, bool first, std::string program)
        : services_(services),
          key_(std::move(key)),
          first_(first),
          program_(std::move(program)),
          pid_(services.nextPid_++) {
        // Only the first lock of a key registers, and its destructor frees the key for the next
        // claim.
        if (first_) services_.instances_[key_] = this;
    }
    ~TestInstanceLock() override {
        if (first_) services_.instances_.erase(key_);
    }
    bool isFirst() const override { return first_; }
    std::optional<InstanceHolder> holder() const override {
        auto it = services_.instances_.find(key_);
        // Only a later lock reports a holder, and only while the first one is registered.
        if (first_ || it == services_.instances_.end()) return std::nullopt;
        return InstanceHolder{it->second->pid_, it->second->program_};
    }
    void onActivationRequest(std::function<void()> handler) override {
        handler_ = std::move(handler);
    }
    bool requestActivation() override {
        auto it = services_.instances_.find(key_);
        if (first_ || it == services_.instances_.end() || !it->second->handler_) return false;
        // Runs the first lock's handler synchronously.
        it->second->handler_();
        return true;
    }
    void onRequest(std::function<void(const std::string&, Reply)> handler) override {
        requestHandler_ = std::move(handler);
    }
    // Waits as the command-line tool does: the window's virtual time runs until the answer
    // comes, for at most kAnswerWaitMs.
    std::optional<std::string> request(const std::string& line) override {
        if (first_) return std::nullopt;
        auto answer = std::make_shared<std::optional<std::string>>();
        if (!services_.deliverToKey(key_, line, [answer](std::optional<std::string> reply) {
                *answer = std::move(reply);
            }))
            return std::nullopt;
        // Steps of 10 ms, at most 3000 of them, while any timer or posted message may answer.
        for (int64_t waited = 0; !answer->has_value() && waited < kAnswerWaitMs; waited += 10)
            services_.advance(10);
        return *answer;
    }
    // Hands the line to the handler; false without one. Notes before the answer reach a program
    // that is still there.
    bool take(const std::string& line, std::function<void(std::optional<std::string>)> onReply) {
        if (!requestHandler_) return false;
        auto answered = std::make_shared<bool>(false);
        // Notes before the last reply return true and are not passed on; the last reply reaches
        // onReply once, after which every reply returns false.
        requestHandler_(line, Reply([answered, onReply = std::move(onReply)](
                                        const std::string& reply, bool last) {
                            if (*answered) return false;
                            if (!last) return true;
                            *answered = true;
                            onReply(reply);
                            return true;
                        }));
        return true;
    }

private:
    friend class TestServices;
    TestServices& services_;
    std::string key_;
    bool first_;
    std::string program_;
    long pid_;
    static constexpr int64_t kAnswerWaitMs = 30000;
    std::function<void()> handler_;
    std::function<void(const std::string&, Reply)> requestHandler_;
};

namespace {
// Instances are told apart by folder and name; requests address them by name alone, in the
// folder that tests leave empty.
std::string instanceKey(const std::string& lockFolder, const std::string& lockName) {
    // The newline keeps folder "a" with name "bc" apart from folder "ab" with name "c".
    return lockFolder + "\n" + lockName;
}
}  // namespace

bool TestServices::deliverRequest(const std::string& lockName, const std::string& line,
                                  std::function<void(std::optional<std::string>)> onReply) {
    return deliverToKey(instanceKey({}, lockName), line, std::move(onReply));
}

bool TestServices::deliverToKey(const std::string& key, const std::string& line,
                                std::function<void(std::optional<std::string>)> onReply) {
    auto it = instances_.find(key);
    return it != instances_.end() && it->second->take(line, std::move(onReply));
}

void TestServices::sendRequestAfter(int64_t delayMs, const std::string& lockName, std::string line,
                                    std::function<void(std::optional<std::string>)> onReply) {
    // A negative delay means now; the shared order number places the arrival among timers due at
    // the same moment.
    arrivals_.push_back({now_ + std::max<int64_t>(delayMs, 0), nextOrder_++, lockName,
                         std::move(line), std::move(onReply)});
}

// ---------------------------------------------------------------------------------------------
// TestServices

TestServices::TestServices() : previous_(hasServices() ? &services() : nullptr) {
    // Installs itself as the platform services and keeps the previous ones, which the destructor
    // puts back, so test services can nest.
    setServices(this);
}

TestServices::~TestServices() {
    setServices(previous_);
}

std::unique_ptr<WindowHost> TestServices::createHost(Window& window, WindowKind kind, Window* owner,
                                                     const QRect& screenRect) {
    auto host = std::make_unique<TestWindow>(*this, window, kind, owner, screenRect);
    hosts_.push_back(host.get());
    return host;
}

void TestServices::retireHost(std::unique_ptr<WindowHost> host) {
    // Retired hosts stay alive until these services end.
    retired_.push_back(std::move(host));
}

// Drops every reference to the host: the list, its timers, its posted messages and the active
// window, which goes without onActivationLost.
void TestServices::forget(TestWindow* host) {
    std::erase(hosts_, host);
    std::erase_if(timers_, [host](const Timer& t) { return t.host == host; });
    {
        std::lock_guard lock(postedMutex_);
        std::erase_if(posted_, [host](const Posted& p) { return p.host == host; });
    }
    if (active_ == host) active_ = nullptr;
}

void TestServices::setActive(TestWindow* host) {
    // Only the window losing activation is told; the new one gets no notice.
    if (active_ == host) return;
    TestWindow* previous = active_;
    active_ = host;
    if (previous != nullptr && previous->window_ != nullptr) previous->window_->onActivationLost();
}

TestWindow* TestServices::find(const Window& window) const {
    auto it = std::find_if(hosts_.begin(), hosts_.end(),
                           [&](TestWindow* h) { return h->window_ == &window; });
    return it == hosts_.end() ? nullptr : *it;
}

TestWindow& TestServices::host(const Window& window) const {
    TestWindow* h = find(window);
    if (h == nullptr) throw std::logic_error("window has no test host");
    return *h;
}

TestWindow* TestServices::findByName(const std::string& name) const {
    auto it = std::find_if(hosts_.begin(), hosts_.end(),
                           [&](TestWindow* h) { return h->window_ && h->window_->name() == name; });
    return it == hosts_.end() ? nullptr : *it;
}

void TestServices::schedule(TestWindow* host, int id, int periodMs) {
    unschedule(host, id);
    // The first firing is one period from now; the order number breaks ties between timers due at
    // one moment.
    timers_.push_back({host, id, periodMs, now_ + periodMs, nextOrder_++});
}

void TestServices::unschedule(TestWindow* host, int id) {
    std::erase_if(timers_, [&](const Timer& t) { return t.host == host && t.id == id; });
}

// One step of virtual time: the earliest request arrival or timer, by due time and then order, is
// taken if due by the limit, and the clock never goes back. False means nothing is due by the
// limit.
bool TestServices::fireNext(int64_t limit) {
    auto next =
        std::min_element(timers_.begin(), timers_.end(), [](const Timer& a, const Timer& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
    auto arrival = std::min_element(arrivals_.begin(), arrivals_.end(),
                                    [](const Arrival& a, const Arrival& b) {
                                        return a.due != b.due ? a.due < b.due : a.order < b.order;
                                    });
    if (arrival != arrivals_.end() && arrival->due <= limit &&
        (next == timers_.end() || arrival->due < next->due ||
         (arrival->due == next->due && arrival->order < next->order))) {
        Arrival taken = std::move(*arrival);
        arrivals_.erase(arrival);
        now_ = std::max(now_, taken.due);
        // A request no lock takes gets nullopt at once.
        if (!deliverRequest(taken.lock, taken.line, taken.onReply)) taken.onReply(std::nullopt);
        processPosted();
        return true;
    }
    if (next == timers_.end() || next->due > limit) return false;
    now_ = std::max(now_, next->due);
    TestWindow* host = next->host;
    const int id = next->id;
    if (id == kHoverTimer) {
        // The hover timer fires once and is erased first; other timers repeat.
        timers_.erase(next);
        host->fireHover();
    } else {
        // Re-armed before onTimer, so a killTimer or setTimer in the handler acts on the re-armed
        // entry. A timer behind time catches up one firing per step.
        next->due += next->periodMs;
        next->order = nextOrder_++;
        if (host->window_ != nullptr) host->window_->onTimer(id);
    }
    processPosted();
    return true;
}

void TestServices::processPosted() {
    for (int handled = 0;; ++handled) {
        // Finished processes are handled before posted messages.
        if (!processesEnded_.empty()) {
            const auto done = std::move(processesEnded_.front());
            processesEnded_.pop_front();
            done();
            continue;
        }
        Posted item;
        {
            std::lock_guard lock(postedMutex_);
            // The lock is released before the handler runs, so handlers can post again.
            if (posted_.empty()) return;
            item = posted_.front();
            posted_.pop_front();
        }
        if (handled > kMaxPostedPerDrain) throw std::runtime_error("posted messages never end");
        Window* window = item.host->window_;
        // Messages for a detached host are skipped.
        if (window == nullptr) continue;
        if (item.close) {
            window->onCloseRequest();
        } else {
            window->onMessage(item.message);
        }
    }
}

void TestServices::advance(int64_t ms) {
    // From 0 with a 10 ms timer, advance(25) fires it at 10 and 20 and leaves the clock at 25.
    const int64_t target = now_ + std::max<int64_t>(ms, 0);
    processPosted();
    while (fireNext(target)) {
    }
    now_ = std::max(now_, target);
    processPosted();
}

void TestServices::notify(const Notification& notification) {
    // With the notification service on, notifications are recorded; otherwise they go to the tray
    // balloon.
    if (notificationService_) {
        notifications_.push_back(notification);
    } else {
        tray_.showMessage(notification.title, notification.text);
    }
}

void TestServices::runProcess(const std::string& program, const std::vector<std::string>& arguments,
                              std::function<void(const ProcessResult&)> done) {
    // Records the call and takes the next queued result, or a default ProcessResult; done runs at
    // the next drain, never inside this call.
    processesRun_.push_back({program, arguments});
    ProcessResult result;
    if (!processAnswers_.empty()) {
        result = std::move(processAnswers_.front());
        processAnswers_.pop_front();
    }
    processesEnded_.push_back([done = std::move(done), result] { done(result); });
}

// Moves the clock without firing timers or draining messages, running due callbacks queued with
// elsewhereAt, earliest first, including ones those callbacks add.
void TestServices::sleep(int ms) {
    now_ += std::max(ms, 0);
    for (;;) {
        auto due = std::min_element(elsewhere_.begin(), elsewhere_.end(),
                                    [](const auto& a, const auto& b) { return a.first < b.first; });
        if (due == elsewhere_.end() || due->first > now_) break;
        const std::function<void()> what = std::move(due->second);
        elsewhere_.erase(due);
        what();
    }
}

void TestServices::elsewhereAt(int64_t atMs, std::function<void()> what) {
    elsewhere_.emplace_back(atMs, std::move(what));
}

void TestServices::onModal(const std::string& windowName, ModalAction action) {
    modalActions_.emplace_back(windowName, std::move(action));
}

void TestServices::runModalLoop(TestWindow& host) {
    ModalAction action;
    auto it = std::find_if(modalActions_.begin(), modalActions_.end(), [&](const auto& entry) {
        // An empty name matches any window; the first match is used once and removed.
        return entry.first.empty() || entry.first == host.name();
    });
    if (it != modalActions_.end()) {
        action = std::move(it->second);
        modalActions_.erase(it);
    }
    processPosted();
    // The action runs once, after the queue is drained, unless the modal has already ended.
    if (action && host.window_ != nullptr && !host.endRequested_) action(host);
    const int64_t start = now_;
    while (host.window_ != nullptr && !host.endRequested_) {
        processPosted();
        if (host.window_ == nullptr || host.endRequested_) break;
        // The limit is counted from the start of the loop: a modal with nothing due within
        // modalTimeLimit_ throws, so one without timers must be ended by its action or by posted
        // messages.
        if (!fireNext(start + modalTimeLimit_)) {
            throw std::runtime_error("modal window '" + host.name() + "' never ends");
        }
    }
}

std::optional<std::string> TestServices::answerFile(const FileDialogRequest& request, bool save) {
    // Every request is recorded, held or not.
    fileDialogs_.push_back({save, request});
    if (holdNextFileDialog_) {
        holdNextFileDialog_ = false;
        ++heldFileDialogs_;
        const int64_t start = now_;
        // whileFileDialogOpen_ runs once while the dialog is open, and virtual time moves until
        // closeFileDialogs.
        if (const std::function<void()> whileOpen = std::move(whileFileDialogOpen_)) whileOpen();
        while (!cancelHeldFileDialogs_) {
            processPosted();
            if (cancelHeldFileDialogs_) break;
            if (!fireNext(start + modalTimeLimit_)) {
                --heldFileDialogs_;
                throw std::runtime_error("a file dialog is never closed");
            }
        }
        // The cancel flag stays set until the last held dialog returns, so nested held dialogs all
        // close.
        if (--heldFileDialogs_ == 0) cancelHeldFileDialogs_ = false;
        ++fileDialogsCancelled_;
        return std::nullopt;
    }
    // Queued answers are used in order; with none left the dialog counts as cancelled.
    if (fileAnswers_.empty()) return std::nullopt;
    auto answer = fileAnswers_.front();
    fileAnswers_.pop_front();
    return answer;
}

std::optional<std::string> TestServices::openFile(const FileDialogRequest& request) {
    return answerFile(request, false);
}

std::optional<std::string> TestServices::saveFile(const FileDialogRequest& request) {
    auto answer = answerFile(request, true);
    // The suffix is added when the file name has no dot: "/tmp/report" with "txt" becomes
    // "/tmp/report.txt", and "/tmp/a.b/report" also gets it because its dot is before the last
    // slash.
    if (answer && !request.defaultSuffix.empty()) {
        const size_t slash = answer->find_last_of('/');
        const size_t dot = answer->find_last_of('.');
        if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
            *answer += "." + request.defaultSuffix;
        }
    }
    return answer;
}

std::unique_ptr<InstanceLock> TestServices::claimInstance(const std::string& lockName,
                                                          const std::string& lockFolder) {
    return claimInstanceAs(lockName, lockFolder, "vexmo");
}

std::unique_ptr<InstanceLock> TestServices::claimInstanceAs(const std::string& lockName,
                                                            const std::string& lockFolder,
                                                            const std::string& program) {
    const std::string key = instanceKey(lockFolder, lockName);
    // The first claim of a key holds the instance; later claims with the same key are not first
    // while it lives.
    const bool first = instances_.find(key) == instances_.end();
    return std::make_unique<TestInstanceLock>(*this, key, first, program);
}

void TestServices::closeFileDialogs() {
    // With no held dialog this does nothing.
    if (heldFileDialogs_ > 0) cancelHeldFileDialogs_ = true;
}

}  // namespace vexmo::platform::test

// The process-wide platform services: window hosts, time, screen facts, file dialogs, tray icon,
// desktop notifications, desktop links, programs run without waiting, the single-instance lock
// and the keyboard hook registry. One instance per
// process, chosen at start (Qt for the program, the test backend for tests).
#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Text.h"
#include "platform/Events.h"
#include "platform/WindowHost.h"

namespace vexmo::platform {

class Window;
class KeyboardHook;

// What a file dialog asks. fileName is the proposed name, or a path whose folder the dialog
// starts in (a bare name starts in the user's home folder).
struct FileDialogRequest {
    Text title;
    std::vector<std::pair<Text, std::string>> filters;  // label, pattern like "*.psf"
    std::string defaultSuffix;  // without the dot; added to a saved name that has none
    std::string fileName;
};

// The status-area icon. Events reach the target window as posted messages
// (callbackMessage, iconId, event) with event 515 for a double click, 517 for a right release.
class Tray {
public:
    struct MenuItem {
        int id = 0;  // 0 for a separator
        Text text;
        bool checkable = false;  // an on/off entry, showing whether it is on
        bool checked = false;
    };
    static constexpr intptr_t kDoubleClick = 515;
    static constexpr intptr_t kRightButtonUp = 517;

    virtual ~Tray() = default;
    virtual bool available() const = 0;
    virtual void add(Window& target, uint32_t callbackMessage, int iconId, const QImage& icon,
                     const Text& tip) = 0;
    virtual void remove() = 0;
    virtual bool shown() const = 0;
    // Shows the menu at the pointer and returns the chosen id, or 0 when none was chosen.
    virtual int trackMenu(const std::vector<MenuItem>& items) = 0;
    // The icon's tip; nothing without an icon.
    virtual void setTip(const Text& tip) = 0;
    // A balloon from the icon; nothing without an icon. Services::notify falls back to it.
    virtual void showMessage(const Text& title, const Text& text) = 0;
};

// A desktop notification: its title, its text and the program's icon.
struct Notification {
    Text title;
    Text text;
    QImage icon;
};

// What a program run through Services::runProcess did.
struct ProcessResult {
    bool started = false;  // false: it could not be run (not installed, not executable)
    int exitCode = -1;     // -1 when it did not end normally
    std::string output;    // what it wrote on stdout and stderr
    std::string errors;
    bool ok() const { return started && exitCode == 0; }
};

// Who holds the single-instance lock, as its record names it.
struct InstanceHolder {
    long pid = 0;
    std::string program;  // "vexmo", "vexmoctl", or empty when unknown
};

// Result of claiming the single-instance lock.
class InstanceLock {
public:
    // The way back to the program that sent a request. note() sends a line before the answer
    // (that the request is taken, say) and tells whether the program can still be reached; the
    // call operator sends the answer, which ends the exchange, once.
    class Reply {
    public:
        using Send = std::function<bool(const std::string& line, bool last)>;
        Reply() = default;
        explicit Reply(Send send) : send_(std::move(send)) {}
        bool note(const std::string& line) const { return send_ && send_(line, false); }
        void operator()(const std::string& line) const {
            if (send_) send_(line, true);
        }

    private:
        Send send_;
    };

    virtual ~InstanceLock() = default;
    // True when this process holds the lock (it is the first instance).
    virtual bool isFirst() const = 0;
    // Later instance: who holds the lock, when its record can be read.
    virtual std::optional<InstanceHolder> holder() const = 0;
    // What the user should hear about the lock or the socket: why the lock could not be had, or
    // why other programs cannot reach this instance. Empty when all is well.
    virtual std::string problem() const { return {}; }
    // First instance: called on the window thread when a later start asks to be replaced by it.
    virtual void onActivationRequest(std::function<void()> handler) = 0;
    // Later instance: asks the first one to show itself; true when it answered.
    virtual bool requestActivation() = 0;
    // First instance: takes the one-line requests of other programs (the command-line tool) on
    // the window thread. The handler may answer at once or later (a request that must wait its
    // turn); the asking program waits for the answer.
    virtual void onRequest(std::function<void(const std::string& line, Reply reply)> handler) = 0;
    // Later instance: sends a request line to the first one; its answer (the last line it sent),
    // or nullopt without one.
    virtual std::optional<std::string> request(const std::string& line) = 0;
};

class Services {
public:
    virtual ~Services() = default;

    virtual std::unique_ptr<WindowHost> createHost(Window& window, WindowKind kind, Window* owner,
                                                   const QRect& screenRect) = 0;
    virtual void sleep(int ms) = 0;
    virtual int64_t nowMs() const = 0;
    // Usable area of the primary screen (without panels), in device pixels.
    virtual QRect workArea() const = 0;
    virtual double fontDpiFactor() const = 0;  // horizontal logical DPI / 96
    virtual int logicalDpiY() const = 0;
    // The platform's file dialogs: the chosen path, or nothing when cancelled. Open asks for an
    // existing file; save for a name, which gets the default suffix when it has none.
    virtual std::optional<std::string> openFile(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> saveFile(const FileDialogRequest& request) = 0;
    virtual Tray& tray() = 0;
    // Tells the user through the desktop's notification service, with or without a tray icon;
    // only when no service answers, through the tray icon's balloon.
    virtual void notify(const Notification& notification) = 0;
    // Runs a program without waiting for it; done is called on the window thread once it has
    // ended or could not be started (never from inside this call).
    virtual void runProcess(const std::string& program, const std::vector<std::string>& arguments,
                            std::function<void(const ProcessResult&)> done) = 0;
    // Hands an address to the desktop's launcher; false when no launcher could be started.
    virtual bool openUrl(const std::string& url) = 0;
    virtual void openMouseSettings() = 0;
    // The single-instance lock lockName, kept in lockFolder beside the data it guards (empty: the
    // runtime folder).
    virtual std::unique_ptr<InstanceLock> claimInstance(const std::string& lockName,
                                                        const std::string& lockFolder) = 0;
    std::unique_ptr<InstanceLock> claimInstance(const std::string& lockName) {
        return claimInstance(lockName, std::string());
    }
    // Milliseconds on the clock every process of the machine shares (the monotonic clock; the
    // test backend's virtual one): the deadlines other programs put in their requests are on it.
    virtual int64_t sharedClockMs() const;
    // Cancels every open file dialog, as the program ends: each returns as if cancelled.
    virtual void closeFileDialogs() {}
    // Takes a detached host; a backend may keep it until no callback of it can be running.
    virtual void retireHost(std::unique_ptr<WindowHost> host) {}

    // Layout scale for a usable area: 2.0 above 2400 x 1600, 1.5 above 1800 x 1200, else 1.0.
    static double uiScaleFor(const QSize& workArea);
    double uiScale() const { return uiScaleFor(workArea().size()); }

    // Keyboard hooks: backends report every key press and release of the program's windows here.
    void deliverHookKey(int vk, bool release);
    // Some hook is capturing keys; keys reaching `window` are captured by a hook of its own, so
    // the window's own key handling must not act on them too.
    bool hookRunning() const { return !hooks_.empty(); }
    bool hookCaptures(const Window* window) const;

private:
    friend class KeyboardHook;
    void addHook(KeyboardHook* hook);
    void removeHook(KeyboardHook* hook);
    std::vector<KeyboardHook*> hooks_;
};

// The process's services; setServices is called once at start (tests: per fixture).
Services& services();
void setServices(Services* services);
bool hasServices();

}  // namespace vexmo::platform

// The user's choice to have the program start by itself, in the tray, when the mouse is plugged
// in. Where the user's systemd service manager answers and knows the unit vexmo.service, the
// choice is that unit enabled or disabled (the udev rule asks for it when the mouse comes, and
// it starts with the graphical session at login); elsewhere it is an XDG autostart entry, which
// starts the program at login. systemctl runs without waiting; its outcome comes back on the
// window thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace vexmo {

class StartWithMouse {
public:
    enum class Keeper { Unknown, Systemd, Autostart };
    static constexpr const char* kUnit = "vexmo.service";

    // configHome: $XDG_CONFIG_HOME or ~/.config; executable: the program the entry starts.
    StartWithMouse(std::string configHome, std::string executable);
    ~StartWithMouse();
    StartWithMouse(const StartWithMouse&) = delete;
    StartWithMouse& operator=(const StartWithMouse&) = delete;

    // Asks the service manager who keeps the choice and what it is; known is called after.
    void Query(std::function<void()> known = {});
    Keeper keeper() const { return keeper_; }
    // Whether the program starts by itself now (as far as the last answer told).
    bool on() const;
    // Turns it on or off; done tells whether that worked and, when not, why (may be empty).
    void Set(bool on, std::function<void(bool ok, const std::string& why)> done);

    // The autostart entry: its path and its text.
    std::string AutostartPath() const;
    std::string AutostartEntry() const;
    // A program path as one argument of a desktop entry's Exec key (quoted and escaped).
    static std::string ExecArgument(const std::string& path);

private:
    bool AutostartOn() const;
    // Writes or removes the entry; an empty text when that worked, else why not.
    std::string SetAutostart(bool on) const;
    void SetWithSystemd(bool on, std::function<void(bool, const std::string&)> done);

    std::string configHome_;
    std::string executable_;
    Keeper keeper_ = Keeper::Unknown;
    bool unitEnabled_ = false;
    // Programs that end after this object see it gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vexmo

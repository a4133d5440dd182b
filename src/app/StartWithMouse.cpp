#include "app/StartWithMouse.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <sstream>
#include <string_view>

#include "platform/Services.h"

namespace vexmo {

namespace {

// The value of "Name=value" in systemctl show's output; empty when it is not there.
std::string Property(const std::string& output, std::string_view name) {
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.size() > name.size() && line.compare(0, name.size(), name) == 0 &&
            line[name.size()] == '=') {
            return line.substr(name.size() + 1);
        }
    }
    return {};
}

std::string Trimmed(std::string text) {
    const auto end = text.find_last_not_of(" \t\r\n");
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

// Why a systemctl call failed, in its own words where it gave any.
std::string Why(const platform::ProcessResult& result) {
    if (!result.started) return "systemctl could not be run";
    std::string why = Trimmed(result.errors);
    return why.empty() ? "systemctl ended with status " + std::to_string(result.exitCode) : why;
}

// A value of type string in a desktop entry: backslashes and control characters escaped.
std::string DesktopString(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '\\':
                escaped += "\\\\";
                break;
            case '\n':
                escaped += "\\n";
                break;
            case '\t':
                escaped += "\\t";
                break;
            case '\r':
                escaped += "\\r";
                break;
            default:
                escaped += c;
                break;
        }
    }
    return escaped;
}

}  // namespace

StartWithMouse::StartWithMouse(std::string configHome, std::string executable)
    : configHome_(std::move(configHome)), executable_(std::move(executable)) {}

StartWithMouse::~StartWithMouse() = default;

void StartWithMouse::Query(std::function<void()> known) {
    std::weak_ptr<bool> alive = alive_;
    platform::services().runProcess(
        "systemctl", {"--user", "show", "--property=LoadState", "--property=UnitFileState", kUnit},
        [this, alive, known = std::move(known)](const platform::ProcessResult& result) {
            if (alive.expired()) return;
            // Without a user service manager, or one that does not know the unit (a program
            // run from its build folder), the autostart entry keeps the choice.
            const std::string load = Property(result.output, "LoadState");
            if (result.ok() && (load == "loaded" || load == "masked")) {
                keeper_ = Keeper::Systemd;
                const std::string state = Property(result.output, "UnitFileState");
                unitEnabled_ = state == "enabled" || state == "enabled-runtime";
            } else {
                keeper_ = Keeper::Autostart;
                unitEnabled_ = false;
            }
            if (known) known();
        });
}

bool StartWithMouse::on() const {
    // An autostart entry left from before starts it at login all the same.
    return (keeper_ == Keeper::Systemd && unitEnabled_) || AutostartOn();
}

void StartWithMouse::Set(bool on, std::function<void(bool, const std::string&)> done) {
    switch (keeper_) {
        case Keeper::Unknown:
            Query([this, on, done = std::move(done)]() mutable { Set(on, std::move(done)); });
            break;
        case Keeper::Systemd:
            SetWithSystemd(on, std::move(done));
            break;
        case Keeper::Autostart: {
            const std::string why = SetAutostart(on);
            done(why.empty(), why);
            break;
        }
    }
}

void StartWithMouse::SetWithSystemd(bool on, std::function<void(bool, const std::string&)> done) {
    std::weak_ptr<bool> alive = alive_;
    platform::services().runProcess(
        "systemctl", {"--user", on ? "enable" : "disable", kUnit},
        [this, alive, on, done = std::move(done)](const platform::ProcessResult& result) {
            if (alive.expired()) return;
            if (!result.ok()) {
                done(false, Why(result));
                return;
            }
            unitEnabled_ = on;
            // The unit takes over from an entry of ours, or goes with it.
            const std::string why = SetAutostart(false);
            done(why.empty(), why);
        });
}

std::string StartWithMouse::AutostartPath() const {
    return configHome_ + "/autostart/vexmo.desktop";
}

std::string StartWithMouse::AutostartEntry() const {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Vexmo\n"
           "Comment=Vexmo in the tray, started at login\n"
           "Exec=" +
           ExecArgument(executable_) +
           " --hidden\n"
           "TryExec=" +
           DesktopString(executable_) +
           "\n"
           "Icon=vexmo\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

std::string StartWithMouse::ExecArgument(const std::string& path) {
    // Desktop entries: an argument with a reserved character is quoted, and inside the quotes
    // '"', '`', '$' and '\' take a backslash; '%' is doubled everywhere (field codes); then the
    // whole value is escaped as a string.
    constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
    const bool quote = path.find_first_of(kReserved) != std::string::npos;
    std::string argument;
    for (const char c : path) {
        if (c == '%') {
            argument += "%%";
            continue;
        }
        if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) argument += '\\';
        argument += c;
    }
    return DesktopString(quote ? '"' + argument + '"' : argument);
}

bool StartWithMouse::AutostartOn() const {
    QFile file(QString::fromStdString(AutostartPath()));
    if (!file.open(QIODevice::ReadOnly)) return false;
    // The desktops' own switches for an entry: Hidden=true, or GNOME's enabled key set false.
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line == "Hidden=true" || line == "X-GNOME-Autostart-enabled=false") return false;
    }
    return true;
}

std::string StartWithMouse::SetAutostart(bool on) const {
    const QString path = QString::fromStdString(AutostartPath());
    if (!on) {
        if (!QFileInfo::exists(path) || QFile::remove(path)) return {};
        return "cannot remove " + AutostartPath();
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        return "cannot create the folder of " + AutostartPath();
    }
    QSaveFile file(path);
    const std::string entry = AutostartEntry();
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(entry.data(), static_cast<qint64>(entry.size())) !=
            static_cast<qint64>(entry.size()) ||
        !file.commit()) {
        return "cannot write " + AutostartPath() + ": " + file.errorString().toStdString();
    }
    return {};
}

}  // namespace vexmo

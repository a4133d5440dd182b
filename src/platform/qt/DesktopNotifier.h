// Desktop notifications through the org.freedesktop.Notifications service on a D-Bus connection
// (the session bus in the program), with the program's icon by name and as image data and its
// desktop entry. Calls do not wait: when no service answers (no bus, nobody owning the name, an
// error or no reply in time) the fallback shows the notification instead.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <functional>

#include "platform/Services.h"

namespace vexmo::platform::qt {

class DesktopNotifier final : public QObject {
    Q_OBJECT
public:
    using Fallback = std::function<void(const Notification&)>;
    struct Identity {
        QString appName;       // shown by some servers beside the title
        QString iconName;      // the icon theme's name of the program's icon
        QString desktopEntry;  // the desktop file's name without ".desktop"
    };
    static constexpr int kReplyTimeoutMs = 5000;

    DesktopNotifier(QDBusConnection connection, Identity identity, Fallback fallback);

    void notify(const Notification& notification);
    // Calls not answered yet.
    int pending() const { return pending_; }

private:
    QDBusConnection connection_;
    Identity identity_;
    Fallback fallback_;
    int pending_ = 0;
};

}  // namespace vexmo::platform::qt

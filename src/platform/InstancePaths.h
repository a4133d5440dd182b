// Where the single running instance keeps its lock file and its local socket: the user's runtime
// folder, named after the lock. Shared by the window and the command-line tool, so it needs only
// Qt Core.
#pragma once

#include <QDir>
#include <QStandardPaths>
#include <QString>
#include <string>

namespace vexmo::platform {

// The instance lock's name: one program per user holds it.
constexpr const char* kInstanceLockName = "20210610 Mouse 33XX";

inline QString InstanceFileStem(const std::string& lockName) {
    QString name = QString::fromStdString(lockName);
    for (QChar& c : name) {
        if (!c.isLetterOrNumber() && c != '-' && c != '_') c = '_';
    }
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    QDir().mkpath(folder);
    return folder + "/" + name;
}

inline QString InstanceLockPath(const std::string& lockName) {
    return InstanceFileStem(lockName) + ".lock";
}

inline QString InstanceServerPath(const std::string& lockName) {
    return InstanceFileStem(lockName) + ".socket";
}

}  // namespace vexmo::platform

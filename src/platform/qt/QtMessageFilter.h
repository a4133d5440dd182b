// Keeps Qt's notices about its own runtime folder off the terminal. Qt looks for a sandbox marker
// there when it starts and warns when XDG_RUNTIME_DIR is unset (cron, su, ssh); the program never
// uses that folder (its socket lives in a checked folder of its own), so the lines only alarm.
#pragma once

#include <QString>
#include <QtGlobal>

namespace vexmo::platform::qt {

// A message about Qt's runtime folder, which the program has no use for.
bool IsRuntimeFolderNotice(QtMsgType type, const QString& message);

// Installs a message handler that drops those notices and passes every other message to the
// handler that was there before.
void InstallQtMessageFilter();

}  // namespace vexmo::platform::qt

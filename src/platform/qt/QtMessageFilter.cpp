#include "platform/qt/QtMessageFilter.h"

#include <cstdio>

namespace vexmo::platform::qt {

namespace {
QtMessageHandler previousHandler = nullptr;

void FilterMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (IsRuntimeFolderNotice(type, message)) return;
    if (previousHandler != nullptr) {
        previousHandler(type, context, message);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    }
}
}  // namespace

bool IsRuntimeFolderNotice(QtMsgType type, const QString& message) {
    // "XDG_RUNTIME_DIR not set, defaulting to …", "wrong ownership on runtime directory …",
    // "wrong permissions on runtime directory …", "error creating runtime directory …" and the
    // like.
    if (type != QtWarningMsg || !message.startsWith(QLatin1String("QStandardPaths: "))) {
        return false;
    }
    return message.contains(QLatin1String("XDG_RUNTIME_DIR")) ||
           message.contains(QLatin1String("runtime directory"));
}

void InstallQtMessageFilter() {
    const QtMessageHandler previous = qInstallMessageHandler(FilterMessage);
    if (previous != FilterMessage) previousHandler = previous;
}

}  // namespace vexmo::platform::qt

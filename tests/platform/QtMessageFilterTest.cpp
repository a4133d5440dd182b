// Qt's notices about its runtime folder stay off the terminal; every other message still gets
// through to the handler that was there before.
#include <gtest/gtest.h>

#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <string>

#include "common/ScopedEnv.h"
#include "platform/qt/QtMessageFilter.h"

namespace vexmo::platform::qt {
namespace {

QStringList* seen = nullptr;
void Record(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (seen != nullptr) seen->append(message);
}

TEST(QtMessageFilter, RuntimeFolderNoticesAreDroppedAndEverythingElseIsKept) {
    struct Case {
        QtMsgType type;
        const char* message;
        bool dropped;
    };
    const Case cases[] = {
        {QtWarningMsg, "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-a'",
         true},
        {QtWarningMsg,
         "QStandardPaths: wrong ownership on runtime directory /tmp/runtime-a, 1001 instead of "
         "1000",
         true},
        {QtWarningMsg, "QStandardPaths: wrong permissions on runtime directory /run/user/1000",
         true},
        {QtWarningMsg, "QStandardPaths: error creating runtime directory '/tmp/runtime-a'", true},
        {QtWarningMsg, "QStandardPaths: some other trouble", false},
        {QtWarningMsg, "qt.qpa.xcb: could not connect to display", false},
        {QtCriticalMsg, "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/x'", false},
        {QtWarningMsg, "the runtime directory of XDG_RUNTIME_DIR (not from QStandardPaths)", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsRuntimeFolderNotice(c.type, QString::fromUtf8(c.message)), c.dropped)
            << c.message;
    }
}

using vexmo::testing::ScopedEnv;

TEST(QtMessageFilter, QtsOwnLookupWithoutARuntimeFolderSaysNothingAndOtherWarningsGetThrough) {
    QTemporaryDir temporary;  // where Qt makes its fallback folder, instead of the shared /tmp
    ASSERT_TRUE(temporary.isValid());
    QStringList messages;
    seen = &messages;
    const QtMessageHandler before = qInstallMessageHandler(Record);
    InstallQtMessageFilter();
    {
        const ScopedEnv noRuntime("XDG_RUNTIME_DIR", nullptr);
        const ScopedEnv tmp("TMPDIR", temporary.path().toUtf8().constData());
        // What Qt does at start: look for a sandbox marker in its runtime folder.
        QStandardPaths::locate(QStandardPaths::RuntimeLocation, QStringLiteral("flatpak-info"));
        qWarning("something else");
    }
    qInstallMessageHandler(before);
    seen = nullptr;
    EXPECT_EQ(messages.join(QStringLiteral(" | ")).toStdString(), "something else");
}

}  // namespace
}  // namespace vexmo::platform::qt

// The Qt backend's desktop services: notifications through org.freedesktop.Notifications on a
// private session bus with a stand-in server (and the fallback when nobody serves the name),
// programs run without waiting, and the tray menu's on/off entries.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "common/NotificationServer.h"
#include "platform/QtTestApp.h"
#include "platform/qt/DesktopNotifier.h"
#include "platform/qt/QtServices.h"

namespace vexmo::platform::qt {
namespace {

using vexmo::test::NotificationServer;
using vexmo::test::PrivateSessionBus;

// Lets Qt's loop run until the condition holds or five seconds have passed.
bool RunUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    // Each pass lets Qt handle events for up to 20 ms, then sleeps 1 ms so the loop does not spin.
    while (!done() && clock.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    // The condition is checked once more, so one that became true on the last pass still counts.
    return done();
}

// Each test gets its own dbus-daemon, so a server registered in one test cannot answer in another.
class Notifications : public ::testing::Test {
protected:
    void SetUp() override {
        vexmo::testing::EnsureQtApp();
        if (QStandardPaths::findExecutable("dbus-daemon").isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed (scripts/deps installs it)";
        bus_ = std::make_unique<PrivateSessionBus>();
        // An empty address means the daemon never came up, and every test below would otherwise
        // hang until RunUntil gives up.
        ASSERT_FALSE(bus_->address().isEmpty()) << "the private dbus-daemon did not start";
    }

    // The notifier connects as "client"; the three names are what the server later reports as app
    // name, icon and desktop-entry hint, and each notification the bus does not take lands in
    // fallbacks.
    DesktopNotifier makeNotifier() {
        return DesktopNotifier(bus_->connect("client"), {"vexmo", "vexmo", "vexmo"},
                               [this](const Notification& n) { fallbacks.push_back(n); });
    }
    // The opaque fill of 200, 10, 20 plus one half-transparent pixel at (1, 0) lets the byte check
    // show both RGBA order and an alpha that is passed on unchanged.
    static QImage Icon() {
        QImage icon(64, 64, QImage::Format_ARGB32);
        icon.fill(QColor(200, 10, 20, 255));
        icon.setPixelColor(1, 0, QColor(1, 2, 3, 128));
        return icon;
    }

    std::unique_ptr<PrivateSessionBus> bus_;
    std::vector<Notification> fallbacks;
};

TEST_F(Notifications, TheServiceReceivesTitleTextIconAndDesktopEntry) {
    NotificationServer server;
    ASSERT_TRUE(server.serve(bus_->connect("server")));
    DesktopNotifier notifier = makeNotifier();
    notifier.notify(
        {u"Mouse battery low", u"The mouse's battery is at 14 %. Charge it soon.", Icon()});
    ASSERT_TRUE(RunUntil([&] { return !server.received().empty(); }));
    const auto& n = server.received().front();
    EXPECT_EQ(n.appName, "vexmo");
    EXPECT_EQ(n.appIcon, "vexmo");
    EXPECT_EQ(n.summary, "Mouse battery low");
    EXPECT_EQ(n.body, "The mouse's battery is at 14 %. Charge it soon.");
    EXPECT_EQ(n.hints.value("desktop-entry").toString(), "vexmo");
    EXPECT_TRUE(n.actions.isEmpty());
    EXPECT_EQ(n.expireTimeout, -1);
    // The icon as RGBA bytes, row by row.
    EXPECT_EQ(n.imageWidth, 64);
    EXPECT_EQ(n.imageHeight, 64);
    // The stride is 64 pixels times 4 bytes, and the whole image is 64 rows of 256 bytes.
    EXPECT_EQ(n.imageStride, 256);
    EXPECT_TRUE(n.imageAlpha);
    EXPECT_EQ(n.imageBits, 8);
    EXPECT_EQ(n.imageChannels, 4);
    ASSERT_EQ(n.imageBytes.size(), 64 * 256);
    // These are the fill colour 200, 10, 20, 255 followed by pixel (1, 0) as 1, 2, 3, 128.
    EXPECT_EQ(n.imageBytes.left(8), QByteArray("\xC8\x0A\x14\xFF\x01\x02\x03\x80", 8));
    // Answered: no balloon as well.
    ASSERT_TRUE(RunUntil([&] { return notifier.pending() == 0; }));
    EXPECT_TRUE(fallbacks.empty());
    EXPECT_EQ(server.received().size(), 1u);
}

TEST_F(Notifications, ChineseTextArrivesUnchanged) {
    NotificationServer server;
    ASSERT_TRUE(server.serve(bus_->connect("server")));
    DesktopNotifier notifier = makeNotifier();
    notifier.notify({u"鼠标电量低", u"鼠标电池电量为 9%，请尽快充电。", QImage()});
    ASSERT_TRUE(RunUntil([&] { return !server.received().empty(); }));
    EXPECT_EQ(server.received().front().summary, QString::fromUtf8("鼠标电量低"));
    EXPECT_EQ(server.received().front().body, QString::fromUtf8("鼠标电池电量为 9%，请尽快充电。"));
    // An empty QImage adds no image-data hint at all.
    EXPECT_FALSE(server.received().front().hints.contains("image-data"));
}

TEST_F(Notifications, WithoutAServiceOnTheBusTheFallbackShowsIt) {
    DesktopNotifier notifier = makeNotifier();
    notifier.notify({u"Mouse battery low", u"text", Icon()});
    // With nobody owning the service name, the fallback runs only when the bus's error reply
    // arrives, never inside notify.
    EXPECT_TRUE(fallbacks.empty());  // the bus has not answered yet
    ASSERT_TRUE(RunUntil([&] { return notifier.pending() == 0; }));
    ASSERT_EQ(fallbacks.size(), 1u);
    EXPECT_EQ(fallbacks[0].title, u"Mouse battery low");
    EXPECT_EQ(fallbacks[0].text, u"text");
}

TEST(NotificationsWithoutABus, TheFallbackShowsItAtOnce) {
    vexmo::testing::EnsureQtApp();
    std::vector<Notification> fallbacks;
    // The address names no socket, so the connection is never made and the fallback runs inside
    // notify.
    DesktopNotifier notifier(QDBusConnection::connectToBus("unix:path=/nonexistent/bus", "none"),
                             {"vexmo", "vexmo", "vexmo"},
                             [&](const Notification& n) { fallbacks.push_back(n); });
    notifier.notify({u"title", u"text", QImage()});
    EXPECT_EQ(fallbacks.size(), 1u);
    // This drops the named connection "none" so that a later connectToBus with that name does not
    // reuse it.
    QDBusConnection::disconnectFromBus("none");
}

TEST(QtProcess, TellsStatusAndOutputLaterAndAProgramThatCannotRun) {
    vexmo::testing::EnsureQtApp();
    QtServices services;
    std::vector<ProcessResult> results;
    services.runProcess("sh", {"-c", "echo out; echo err >&2; exit 3"},
                        [&](const ProcessResult& r) { results.push_back(r); });
    services.runProcess("/nonexistent/systemctl", {"--user"},
                        [&](const ProcessResult& r) { results.push_back(r); });
    EXPECT_TRUE(results.empty());  // never from inside the call
    ASSERT_TRUE(RunUntil([&] { return results.size() == 2; }));
    // Sorting by started puts the program that never ran first, whichever callback arrived first.
    std::sort(results.begin(), results.end(),
              [](const ProcessResult& a, const ProcessResult& b) { return a.started < b.started; });
    EXPECT_FALSE(results[0].started);  // /nonexistent/systemctl
    EXPECT_FALSE(results[0].ok());
    EXPECT_TRUE(results[1].started);
    EXPECT_EQ(results[1].exitCode, 3);
    // Standard output and standard error are kept apart, and a nonzero exit code makes ok() false.
    EXPECT_EQ(results[1].output, "out\n");
    EXPECT_EQ(results[1].errors, "err\n");
    EXPECT_FALSE(results[1].ok());
    // One more pass of the event loop shows that no callback is delivered a second time.
    QCoreApplication::processEvents();
    EXPECT_EQ(results.size(), 2u);  // each told once
}

TEST(QtTrayMenu, OnOffEntriesShowTheirStateAndAreChosenByTheirId) {
    vexmo::testing::EnsureQtApp();
    QtServices services;
    struct Seen {
        QString text;
        bool checkable;
        bool checked;
    };
    std::vector<Seen> seen;
    // trackMenu blocks while the menu is open, so this timer inspects the open popup from inside
    // that loop, records every entry that is not a separator, and chooses one with the Return key.
    QTimer::singleShot(100, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) return;
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator()) continue;
            seen.push_back({action->text(), action->isCheckable(), action->isChecked()});
            if (action->text() == "Start with the mouse") chosen = action;
        }
        if (chosen == nullptr) {
            // Closing the menu without a choice lets trackMenu return, so a missing entry fails
            // the checks below rather than hanging the test.
            menu->close();
            return;
        }
        menu->setActiveAction(chosen);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(menu, &enter);
    });
    // The entry with id 0 and no text is the separator; the other entries are the id, the text,
    // and optionally whether the entry can be checked and whether it is checked.
    const int id = services.tray().trackMenu({{2075, u"Show Vexmo"},
                                              {2077, u"Start with the mouse", true, true},
                                              {2078, u"Other", true, false},
                                              {0, {}},
                                              {2076, u"Exit"}});
    EXPECT_EQ(id, 2077);
    // The four entries that are not separators are seen in the order they were given.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_FALSE(seen[0].checkable);
    EXPECT_TRUE(seen[1].checkable);
    EXPECT_TRUE(seen[1].checked);
    EXPECT_TRUE(seen[2].checkable);
    EXPECT_FALSE(seen[2].checked);
    EXPECT_FALSE(seen[3].checkable);
}

}  // namespace
}  // namespace vexmo::platform::qt

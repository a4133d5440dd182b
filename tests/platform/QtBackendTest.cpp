// The Qt backend under the offscreen platform: posted messages and modal runs on Qt's loop,
// painting through the buffer, key routing to hooks, filters and edit fields, the instance lock
// and the choice of the mouse settings panel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>

#include "platform/InstancePaths.h"
#include "platform/KeyboardHook.h"
#include "platform/QtTestApp.h"
#include "platform/qt/PlatformChoice.h"
#include "platform/qt/QtKeys.h"
#include "platform/qt/QtServices.h"
#include "platform/qt/QtWindowHost.h"

namespace vexmo::platform::qt {
namespace {

class Probe : public Window {
public:
    intptr_t onMessage(const Message& m) override {
        messages.push_back(m);
        if (m.id == 99) endModal(static_cast<int>(m.lparam));
        return 0;
    }
    void onTimer(int id) override {
        timers.push_back(id);
        if (id == 5 && inModal()) {
            killTimer(3);
            killTimer(5);
            endModal(55);
        }
    }
    void onPaint(QPainter& p, const QRect& clip) override {
        clips.push_back(clip);
        p.fillRect(clip, colour);
    }
    bool filterKey(const KeyEvent& e) override {
        keys.push_back(e);
        return e.action == KeyAction::Char && e.ch == u'x';
    }
    void onEditChanged(int id) override { ++edits; }
    void onMouse(const MouseEvent& e) override {
        if (e.action == MouseAction::Wheel) wheels.push_back(e);
    }

    std::vector<Message> messages;
    std::vector<MouseEvent> wheels;
    std::vector<int> timers;
    std::vector<KeyEvent> keys;
    std::vector<QRect> clips;
    QColor colour = Qt::green;
    int edits = 0;
};

class QtBackend : public ::testing::Test {
protected:
    void SetUp() override {
        vexmo::testing::EnsureQtApp();
        services = std::make_unique<QtServices>();
    }
    void TearDown() override {
        probe.destroy();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        services.reset();
    }
    HostWidget* Widget() { return static_cast<QtWindowHost*>(probe.host())->widget(); }

    std::unique_ptr<QtServices> services;
    Probe probe;
};

TEST_F(QtBackend, AModalRunEndsFromAMessagePostedByAnotherThread) {
    ASSERT_TRUE(probe.create(WindowKind::Dialog, nullptr, {10, 10, 100, 80}));
    std::thread reader([&] {
        probe.post(1067, 1, 7);
        probe.post(99, 0, 42);
    });
    const int result = probe.runModal();
    reader.join();
    EXPECT_EQ(result, 42);
    ASSERT_EQ(probe.messages.size(), 2u);
    EXPECT_EQ(probe.messages[0].id, 1067u);
    EXPECT_EQ(probe.messages[0].lparam, 7);
    EXPECT_FALSE(probe.inModal());
}

// What the file dialog showed, looked at from inside its own loop; then it is answered.
struct SeenDialog {
    bool found = false;
    bool qtOwn = false;
    QString title;
    QString directory;
    QStringList filters;
    QString suffix;
};

void AnswerNextFileDialog(SeenDialog& seen, const QString& typed) {
    QTimer::singleShot(0, [&seen, typed] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        seen = {true,
                dialog->testOption(QFileDialog::DontUseNativeDialog),
                dialog->windowTitle(),
                dialog->directory().absolutePath(),
                dialog->nameFilters(),
                dialog->defaultSuffix()};
        if (typed.isEmpty()) {
            dialog->reject();
        } else {
            dialog->selectFile(typed);
            static_cast<QDialog*>(dialog)->accept();
        }
    });
}

TEST_F(QtBackend, FileDialogsAreQtsOwnAndStartInTheFolderAskedForElseHome) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string start = folder.path().toStdString();
    SeenDialog seen;
    AnswerNextFileDialog(seen, folder.path() + "/out");
    const auto saved = services->saveFile(
        {u"Export profile", {{u"psf file", "*.psf"}}, "psf", start + "/Racing.psf"});
    ASSERT_TRUE(seen.found);
    EXPECT_TRUE(seen.qtOwn);
    EXPECT_EQ(seen.title, "Export profile");
    EXPECT_EQ(seen.directory, folder.path());
    EXPECT_EQ(seen.filters, QStringList{"psf file (*.psf)"});
    EXPECT_EQ(seen.suffix, "psf");
    EXPECT_EQ(saved, std::optional<std::string>(start + "/out.psf"));

    SeenDialog home;
    AnswerNextFileDialog(home, {});
    EXPECT_EQ(services->openFile({u"Import profile", {{u"psf file", "*.psf"}}, "psf", ""}),
              std::nullopt);
    ASSERT_TRUE(home.found);
    EXPECT_EQ(home.directory, QDir::homePath());
}

TEST_F(QtBackend, TimersKeepRunningInsideAModalRun) {
    ASSERT_TRUE(probe.create(WindowKind::Dialog, nullptr, {10, 10, 100, 80}));
    probe.setTimer(3, 1);
    probe.setTimer(5, 30);
    EXPECT_EQ(probe.runModal(), 55);
    EXPECT_FALSE(probe.timers.empty());
    EXPECT_EQ(probe.timers.front(), 3);
    EXPECT_EQ(probe.timers.back(), 5);
}

TEST_F(QtBackend, PaintingGoesThroughTheBufferAndTheInvalidatedRegion) {
    ASSERT_TRUE(probe.create(WindowKind::Dialog, nullptr, {10, 10, 60, 40}));
    probe.show();
    for (int i = 0; i < 20 && probe.clips.empty(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QImage shot = Widget()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(30, 20), QColor(Qt::green));
    probe.colour = Qt::blue;
    probe.clips.clear();
    probe.invalidate(QRect(0, 0, 10, 10));
    for (int i = 0; i < 20 && probe.clips.empty(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    ASSERT_FALSE(probe.clips.empty());
    EXPECT_EQ(probe.clips.back(), QRect(0, 0, 10, 10));  // only what was invalidated
    EXPECT_EQ(probe.geometry(), QRect(10, 10, 60, 40));
}

TEST_F(QtBackend, TheWheelArrivesInWholeNotches) {
    ASSERT_TRUE(probe.create(WindowKind::Dialog, nullptr, {10, 10, 200, 80}));
    probe.show();
    // Two notches away from the user, then a smooth wheel's eighths that add up to one towards.
    for (int delta : {240, -60, -30, -30}) {
        QWheelEvent wheel(QPointF(30, 40), QPointF(40, 50), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(Widget(), &wheel);
    }
    ASSERT_EQ(probe.wheels.size(), 2u);
    EXPECT_EQ(probe.wheels[0].wheelSteps, 2);
    EXPECT_EQ(probe.wheels[0].x, 30);
    EXPECT_EQ(probe.wheels[0].y, 40);
    EXPECT_EQ(probe.wheels[1].wheelSteps, -1);
}

TEST_F(QtBackend, KeysReachHooksFiltersAndEditFields) {
    ASSERT_TRUE(probe.create(WindowKind::Dialog, nullptr, {10, 10, 200, 80}));
    auto edit = probe.createEditField(2017, QRect(10, 10, 80, 20));
    ASSERT_NE(edit, nullptr);
    probe.show();
    // The hook belongs to another window of the program (a recorder): keys typed here still
    // reach this window's filter and field.
    Probe recorder;
    ASSERT_TRUE(recorder.create(WindowKind::Dialog, nullptr, {300, 10, 50, 50}));
    KeyboardHook hook;
    hook.StartHook(recorder);
    auto* line = Widget()->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    for (const auto& [key, text] :
         {std::pair{Qt::Key_5, QString("5")}, std::pair{Qt::Key_X, QString("x")}}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(line, &press);
        QCoreApplication::sendEvent(line, &release);
    }
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    QCoreApplication::sendEvent(line, &shift);
    QCoreApplication::processEvents();
    EXPECT_EQ(edit->text(), u"5");  // the x was swallowed by the filter
    EXPECT_EQ(probe.edits, 1);
    ASSERT_GE(probe.keys.size(), 2u);
    EXPECT_EQ(probe.keys[0].action, KeyAction::Down);
    EXPECT_EQ(probe.keys[0].vk, 0x35);
    EXPECT_EQ(probe.keys[0].editId, 2017);
    EXPECT_EQ(probe.keys[1].action, KeyAction::Char);
    EXPECT_EQ(probe.keys[1].ch, u'5');
    EXPECT_EQ(probe.keys.back().vk, 0x10);  // filters see the generic Shift
    std::vector<std::pair<uintptr_t, bool>> hooked;
    for (const Message& m : recorder.messages) {
        if (m.id == kHookKeyMessage)
            hooked.emplace_back(m.wparam, (m.lparam & kHookReleaseBit) != 0);
    }
    const std::vector<std::pair<uintptr_t, bool>> expected = {
        {0x35, false}, {0x35, true}, {0x58, false}, {0x58, true}, {0xA0, false}};
    EXPECT_EQ(hooked, expected);
    recorder.destroy();
}

// Sends a key to a widget as the X server would: the scan code is the evdev code plus 8.
void SendKey(QWidget* widget, QEvent::Type type, int key, unsigned evdev, const QString& text = {},
             bool autoRepeat = false) {
    QKeyEvent event(type, key, Qt::NoModifier, evdev + 8, 0, 0, text, autoRepeat);
    QCoreApplication::sendEvent(widget, &event);
}

TEST_F(QtBackend, AHookOfTheWindowTakesItsKeysWithPositionsRepeatsAndTimeStamps) {
    ASSERT_TRUE(probe.create(WindowKind::Dialog, nullptr, {10, 10, 200, 80}));
    auto edit = probe.createEditField(2017, QRect(10, 10, 80, 20));
    probe.show();
    KeyboardHook hook;
    hook.StartHook(probe);
    auto* line = Widget()->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    const int64_t before = services->nowMs();
    struct Case {
        QEvent::Type type;
        int key;
        unsigned evdev;
        QString text;
        bool repeat;
    };
    const Case cases[] = {
        {QEvent::KeyPress, Qt::Key_Return, 28, "\r", false},  // Enter
        {QEvent::KeyRelease, Qt::Key_Return, 28, "\r", false},
        {QEvent::KeyPress, Qt::Key_Space, 57, " ", false},
        {QEvent::KeyPress, Qt::Key_Escape, 1, QString(QChar(27)), false},
        // Sides come from the key's position on X11 (tested with the key tables); here, without
        // positions, the Qt keys give the left-hand codes and the Super keys their own.
        {QEvent::KeyPress, Qt::Key_Shift, 0, {}, false},
        {QEvent::KeyPress, Qt::Key_Control, 0, {}, false},
        {QEvent::KeyPress, Qt::Key_Alt, 0, {}, false},
        {QEvent::KeyPress, Qt::Key_Super_L, 0, {}, false},
        {QEvent::KeyPress, Qt::Key_Super_R, 0, {}, false},
        // A held A: repeated presses with the same code, the repeated releases dropped.
        {QEvent::KeyPress, Qt::Key_A, 30, "a", false},
        {QEvent::KeyRelease, Qt::Key_A, 30, "a", true},
        {QEvent::KeyPress, Qt::Key_A, 30, "a", true},
        {QEvent::KeyRelease, Qt::Key_A, 30, "a", false},
    };
    for (const Case& c : cases)
        SendKey(line, c.type, c.key, c.evdev, c.text, c.repeat);
    QCoreApplication::processEvents();
    const int64_t after = services->nowMs();

    // The window's own handling saw none of them: no filter call, nothing typed.
    EXPECT_TRUE(probe.keys.empty());
    EXPECT_EQ(edit->text(), u"");
    std::vector<std::pair<uintptr_t, bool>> hooked;
    for (const Message& m : probe.messages) {
        if (m.id != kHookKeyMessage) continue;
        hooked.emplace_back(m.wparam, (m.lparam & kHookReleaseBit) != 0);
        const int64_t stamp = m.lparam & 0x7FFFFFFF;
        EXPECT_GE(stamp, before & 0x7FFFFFFF);
        EXPECT_LE(stamp, after & 0x7FFFFFFF);
    }
    const std::vector<std::pair<uintptr_t, bool>> expected = {
        {0x0D, false}, {0x0D, true},  {0x20, false}, {0x1B, false}, {0xA0, false}, {0xA2, false},
        {0xA4, false}, {0x5B, false}, {0x5C, false}, {0x41, false}, {0x41, false}, {0x41, true}};
    EXPECT_EQ(hooked, expected);

    // Stopped, the window has its keys back.
    hook.StopHook();
    SendKey(line, QEvent::KeyPress, Qt::Key_7, 8, "7");
    QCoreApplication::processEvents();
    EXPECT_EQ(edit->text(), u"7");
}

TEST(QtWindowKinds, OwnedWindowsAreDialogsAndPopupsOfTheirOwner) {
    struct Case {
        WindowKind kind;
        bool owned;
        bool wayland;
        Qt::WindowType type;
    };
    const Case cases[] = {
        {WindowKind::Dialog, false, false, Qt::Window},  // the main window
        {WindowKind::Dialog, true, false, Qt::Dialog},   // a modeless message over it
        {WindowKind::ModalDialog, true, false, Qt::Dialog},
        {WindowKind::Popup, true, false, Qt::Tool},  // X11: a menu takes the activation
        {WindowKind::Popup, true, true, Qt::Popup},  // Wayland: an xdg popup of its parent
        {WindowKind::Overlay, false, true, Qt::Tool},
    };
    for (const Case& c : cases) {
        const Qt::WindowFlags flags = WindowFlagsFor(c.kind, c.owned, c.wayland);
        EXPECT_EQ(flags & Qt::WindowType_Mask, c.type) << static_cast<int>(c.kind) << c.owned;
        EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    }
}

TEST_F(QtBackend, ADialogOrPopupBelongsToItsOwnerAndAModalOneBlocksIt) {
    ASSERT_TRUE(probe.create(WindowKind::Dialog, nullptr, {10, 10, 200, 100}));
    probe.show();
    Probe modal;
    ASSERT_TRUE(modal.create(WindowKind::ModalDialog, &probe, {20, 20, 80, 40}));
    auto* widget = static_cast<QtWindowHost*>(modal.host())->widget();
    EXPECT_EQ(widget->windowHandle()->transientParent(), Widget()->windowHandle());
    EXPECT_EQ(widget->windowModality(), Qt::WindowModal);
    EXPECT_EQ(widget->windowType(), Qt::Dialog);
    EXPECT_EQ(Widget()->windowType(), Qt::Window);
    EXPECT_EQ(Widget()->windowModality(), Qt::NonModal);
    // The modal run shows the dialog, and Qt then blocks its owner.
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(QApplication::activeModalWidget(), widget);
        modal.endModal(3);
    });
    EXPECT_EQ(modal.runModal(), 3);

    Probe menu;
    ASSERT_TRUE(menu.create(WindowKind::Popup, &probe, {30, 30, 50, 50}));
    auto* menuWidget = static_cast<QtWindowHost*>(menu.host())->widget();
    EXPECT_EQ(menuWidget->windowHandle()->transientParent(), Widget()->windowHandle());
    EXPECT_TRUE(menuWidget->testAttribute(Qt::WA_X11NetWmWindowTypePopupMenu));
    menu.destroy();
    modal.destroy();
}

TEST(QtPlatformChoice, XWaylandFirstThenWaylandAndNeverNone) {
    struct Case {
        DisplayEnvironment environment;
        std::optional<std::string> chosen;
    };
    const Case cases[] = {
        {{"", true, true}, "xcb;wayland"},  // a Wayland session with XWayland
        {{"", false, true}, "wayland"},     // no XWayland
        {{"", true, false}, "xcb"},
        {{"wayland", true, true}, "wayland"},  // the user's choice stands
        {{"offscreen", false, false}, "offscreen"},
        {{"", false, false}, std::nullopt},  // nothing to show on: said, not aborted
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseQtPlatform(c.environment), c.chosen)
            << c.environment.requested << c.environment.x11 << c.environment.wayland;
    }
}

TEST(QtKeys, ScanCodesAreEvdevCodesPlusEightOnXcbAndWayland) {
    // Right Ctrl: evdev 97, X keycode 105.
    EXPECT_EQ(vkFromKeyValues(Qt::Key_Control, false, 105, true, true), 0xA3);
    EXPECT_EQ(vkFromKeyValues(Qt::Key_Control, false, 105, true, false), 0x11);
    // Without positions the Qt key decides; a sided modifier is taken as the left one.
    EXPECT_EQ(vkFromKeyValues(Qt::Key_Control, false, 105, false, true), 0xA2);
    // A position without a code of its own falls back to the Qt key.
    EXPECT_EQ(vkFromKeyValues(Qt::Key_Q, false, 8 + 240, true, true), 0x51);
    // The key at the Q position is Q whatever the layout says.
    EXPECT_EQ(vkFromKeyValues(Qt::Key_A, false, 8 + 16, true, true), 0x51);
}

// A runtime folder of the test's own (mode 0700) as XDG_RUNTIME_DIR while it lives.
class PrivateRuntime : public QTemporaryDir {
public:
    PrivateRuntime() : old_(qgetenv("XDG_RUNTIME_DIR")) {
        QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", path().toLocal8Bit());
    }
    ~PrivateRuntime() { qputenv("XDG_RUNTIME_DIR", old_); }

private:
    QByteArray old_;
};

TEST(QtInstance, ASecondStartAsksTheFirstToShowItselfAndLearnsToExit) {
    vexmo::testing::EnsureQtApp();
    const PrivateRuntime runtime;
    ASSERT_TRUE(runtime.isValid());
    {
        QtServices services;
        auto first = services.claimInstance("20210610 Mouse 33XX");
        ASSERT_TRUE(first->isFirst());
        EXPECT_TRUE(QFile::exists(QString::fromStdString(
            InstanceLockPath(runtime.path().toStdString(), "20210610 Mouse 33XX"))));
        std::atomic<int> activations = 0;
        first->onActivationRequest([&] { ++activations; });
        auto second = services.claimInstance("20210610 Mouse 33XX");
        EXPECT_FALSE(second->isFirst());
        std::atomic<bool> answered = false;
        std::atomic<bool> done = false;
        std::thread starter([&] {
            answered = second->requestActivation();
            done = true;
        });
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        starter.join();
        EXPECT_TRUE(answered);
        EXPECT_EQ(activations, 1);

        // The launcher's activation token travels with the request; Qt's Wayland backend takes
        // it from the environment on the next activation. A malformed one is no activation.
        const QByteArray oldToken = qgetenv("XDG_ACTIVATION_TOKEN");
        qunsetenv("XDG_ACTIVATION_TOKEN");
        first->onRequest([](const std::string&, InstanceLock::Reply reply) { reply("refused"); });
        const auto ask = [&](const std::string& line) {
            std::optional<std::string> reply;
            std::atomic<bool> finished = false;
            std::thread asker([&] {
                reply = second->request(line);
                finished = true;
            });
            while (!finished)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            asker.join();
            return reply.value_or("");
        };
        EXPECT_EQ(ask("activate token:42_x"), "ok\n");
        EXPECT_EQ(activations, 2);
        EXPECT_EQ(qgetenv("XDG_ACTIVATION_TOKEN"), "token:42_x");
        EXPECT_EQ(ask("activate two words"), "refused\n");
        EXPECT_EQ(activations, 2);
        if (oldToken.isNull()) {
            qunsetenv("XDG_ACTIVATION_TOKEN");
        } else {
            qputenv("XDG_ACTIVATION_TOKEN", oldToken);
        }
        first.reset();
        EXPECT_TRUE(services.claimInstance("20210610 Mouse 33XX")->isFirst());
    }
}

// A request may be answered later than it was taken: the asking program waits for the reply, and
// requests that wait do not hold up the next one being taken.
TEST(QtInstance, ARequestIsAnsweredWhenItsTurnComes) {
    vexmo::testing::EnsureQtApp();
    const PrivateRuntime runtime;
    ASSERT_TRUE(runtime.isValid());
    {
        QtServices services;
        auto first = services.claimInstance("20210610 Mouse 33XX");
        ASSERT_TRUE(first->isFirst());
        std::vector<std::pair<std::string, InstanceLock::Reply>> waiting;
        first->onRequest([&](const std::string& line, InstanceLock::Reply reply) {
            waiting.emplace_back(line, std::move(reply));
        });
        std::atomic<int> done = 0;
        std::optional<std::string> replies[2];
        std::unique_ptr<InstanceLock> later[2] = {services.claimInstance("20210610 Mouse 33XX"),
                                                  services.claimInstance("20210610 Mouse 33XX")};
        std::vector<std::thread> tools;
        for (int i = 0; i < 2; ++i) {
            tools.emplace_back([&, i] {
                replies[i] = later[i]->request("question " + std::to_string(i));
                ++done;
            });
        }
        // Both are taken before either is answered; then they are answered last first.
        while (waiting.size() < 2)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_EQ(done, 0);
        std::sort(waiting.begin(), waiting.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        waiting[1].second("answer 1");
        waiting[0].second("answer 0");
        waiting[0].second("twice");  // a second answer is dropped
        while (done < 2)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        for (auto& tool : tools)
            tool.join();
        EXPECT_EQ(replies[0], "answer 0\n");
        EXPECT_EQ(replies[1], "answer 1\n");
        EXPECT_EQ(waiting[0].first, "question 0\n");
    }
}

TEST(QtMouseSettings, UsesAnInstalledPanelOrNothing) {
    vexmo::testing::EnsureQtApp();
    QTemporaryDir bin;
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", bin.path().toLocal8Bit());
    EXPECT_TRUE(QtServices::MouseSettingsCommand().isEmpty());
    QFile panel(bin.path() + "/kcmshell5");
    ASSERT_TRUE(panel.open(QIODevice::WriteOnly));
    panel.write("#!/bin/sh\n");
    panel.close();
    panel.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(QtServices::MouseSettingsCommand(),
              (QStringList{bin.path() + "/kcmshell5", "kcm_mouse"}));
    qputenv("PATH", oldPath);
}

}  // namespace
}  // namespace vexmo::platform::qt

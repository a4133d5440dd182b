// Starting with the mouse: `--hidden` keeps the window in the tray (iconified without a tray) and
// ends quietly without a mouse; the tray menu's on/off entry turns the systemd user unit on or
// off where a user service manager knows it (systemctl answers are scripted), else an autostart
// entry under a fake HOME.
#include <QProcess>
#include <QStandardPaths>
#include <cstdlib>
#include <optional>

#include "ProgramFixture.h"
#include "app/CAttentionDlg.h"
#include "app/StartWithMouse.h"
#include "ui/CStaticText.h"

namespace vexmo::test {
namespace {

using platform::ProcessResult;
using platform::test::TestWindow;

// Key code pressed to confirm the attention dialog.
constexpr int kVkReturn = 0x0D;

// HOME points into the test's folder and XDG_CONFIG_HOME is unset, restored afterwards.
class FakeHome {
public:
    // Saves each variable's value, or that it was absent, before changing them, so code under test
    // resolves its config folder under the test's folder.
    explicit FakeHome(const std::string& home) {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        setenv("HOME", home.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
    }
    // Restores each variable, unsetting those that were absent, so later tests see the environment
    // as before.
    ~FakeHome() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }

private:
    // Pairs of variable name and prior value, with nullopt for a variable that was unset.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Constructs the dialog itself with chosen options and offers tray-menu helpers. Members
// initialise in declaration order, so home is set before fakeHome redirects HOME; both happen
// before any test body runs, and HOME is restored when the fixture is destroyed.
class StartWithMouseTest : public ProgramFixture {
protected:
    // Started, and past the two seconds after which the service manager is asked.
    void startWith(bool hidden) {
        // The options are the data folder, the locale and whether to start hidden.
        window = std::make_unique<CVexmoDlg>(AppOptions{dir.dir(), "en_US", hidden}, mouse);
        ASSERT_TRUE(window->Create(nullptr));
        // Two seconds let the start's systemctl query run and be answered.
        services.advance(2000);
    }
    // The tray menu's entries as it was last opened, opened now.
    const std::vector<platform::Tray::MenuItem>& openTrayMenu(int answer = 0) {
        // The answer must be queued before the right-click so the popup returns that id; with 0
        // the menu is opened without choosing.
        if (answer != 0) services.testTray().answerMenu(answer);
        services.testTray().sendEvent(platform::Tray::kRightButtonUp);
        services.processPosted();
        return services.testTray().lastMenu();
    }
    // Opens the menu afresh so the check mark reflects the current choice; a missing entry fails
    // the test instead of reading as off.
    bool checkedInMenu() {
        for (const auto& item : openTrayMenu())
            if (item.id == static_cast<int>(msg::kStartWithMouse)) return item.checked;
        ADD_FAILURE() << "no start-with-the-mouse entry";
        return false;
    }
    // Chooses the toggle entry from a freshly opened menu.
    void toggle() { openTrayMenu(static_cast<int>(msg::kStartWithMouse)); }
    std::string autostartFile() const { return home + "/.config/autostart/vexmo.desktop"; }
    // Answers the next attention dialog with OK and keeps its message.
    void expectAttention(std::vector<Text>& shown) {
        // Captures shown by reference, so the vector must outlive the moment the dialog appears.
        services.onModal("CAttentionDlg", [&shown](TestWindow& w) {
            auto* dialog = dynamic_cast<CAttentionDlg*>(w.window());
            ASSERT_NE(dialog, nullptr);
            // Keeps the message label's text before pressing Return closes the dialog.
            shown.push_back(
                static_cast<ui::CStaticText*>(dialog->FindControl(CAttentionDlg::kMessageId))
                    ->label());
            w.pressKey(kVkReturn);
        });
    }
    // Builds a scripted systemctl result with the given exit status and outputs; the leading true
    // sets it apart from a default ProcessResult, which stands for no systemctl at all.
    static ProcessResult Answer(int status, std::string output, std::string errors = {}) {
        return {true, status, std::move(output), std::move(errors)};
    }
    // Returns the most recent command as the program followed by its arguments, or empty if
    // nothing has run.
    std::vector<std::string> lastRun() const {
        const auto& runs = services.processesRun();
        if (runs.empty()) return {};
        std::vector<std::string> line{runs.back().program};
        line.insert(line.end(), runs.back().arguments.begin(), runs.back().arguments.end());
        return line;
    }

    std::string home = dir.dir() + "home";
    FakeHome fakeHome{home};
};

TEST_F(StartWithMouseTest, HiddenStartWaitsInTheTrayUntilTheIconIsUsed) {
    // Created with the hidden flag; Run below starts the modal loop, which runs the callback.
    window = std::make_unique<CVexmoDlg>(AppOptions{dir.dir(), "en_US", true}, mouse);
    bool shownAtFirst = true;
    bool shownLater = true;
    services.onModal("CVexmoDlg", [&](TestWindow& main) {
        // Visibility is checked inside the modal loop, where a normal start would already show the
        // window.
        shownAtFirst = main.visible();
        services.advance(5000);  // the mouse is there: no warning, nothing ends
        EXPECT_EQ(windowsNamed("CAttentionDlg"), 0u);
        shownLater = main.visible();
        services.testTray().sendEvent(platform::Tray::kDoubleClick);
        services.processPosted();
        EXPECT_TRUE(main.visible());
        // Exit is chosen from the tray, which ends the loop with 0.
        services.testTray().answerMenu(static_cast<int>(msg::kExit));
        services.testTray().sendEvent(platform::Tray::kRightButtonUp);
    });
    EXPECT_EQ(window->Run(), 0);
    EXPECT_FALSE(shownAtFirst);
    EXPECT_FALSE(shownLater);
    // Every queued modal action was used.
    EXPECT_TRUE(services.pendingModalActions() == 0);
}

TEST_F(StartWithMouseTest, HiddenStartWithoutATrayIsIconified) {
    services.testTray().setAvailable(false);
    startWith(true);
    // With no tray to hide in, a hidden start leaves the window iconified and shows no tray icon.
    EXPECT_TRUE(host().isMinimized());
    EXPECT_FALSE(services.testTray().shown());
}

TEST_F(StartWithMouseTest, HiddenStartWithoutAMouseEndsQuietlyUnlessTheUserLooked) {
    struct Case {
        const char* name;
        bool tray;
        bool userShows;  // the user brings the window up before the check
        bool ends;
    };
    // Each case combines tray availability with whether the user brought the window up before the
    // check.
    const Case cases[] = {
        {"in the tray", true, false, true},
        {"iconified", false, false, true},
        {"shown from the tray", true, true, false},
        {"restored from the taskbar", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh TestServices per case gives each run its own clock and windows.
        platform::test::TestServices local;
        local.testTray().setAvailable(c.tray);
        mouse.unplug(0x5B2E);
        mouse.unplug(0x5B2F);
        auto dialog = std::make_unique<CVexmoDlg>(AppOptions{dir.dir(), "en_US", true}, mouse);
        ASSERT_TRUE(dialog->Create(nullptr));
        TestWindow& main = local.host(*dialog);
        // The user acts at 1 s; at 2.5 s the check after start has run.
        local.advance(1000);
        if (c.userShows) {
            if (c.tray) {
                local.testTray().sendEvent(platform::Tray::kDoubleClick);
            } else {
                main.showNormal();
            }
        }
        local.advance(1500);
        size_t warnings = 0;
        for (auto* w : local.windows())
            if (w->name() == "CAttentionDlg" && w->visible()) ++warnings;
        // Ending quietly shows no warning; a window the user has looked at gets the warning and
        // keeps running.
        EXPECT_EQ(warnings, c.ends ? 0u : 1u);
        if (c.ends) {
            EXPECT_EQ(main.runModal(), 1);  // ended already: the run returns at once
            EXPECT_FALSE(main.visible());
        } else {
            EXPECT_TRUE(main.visible());
        }
        // Tears down the case's dialog and plugs both products back in for the next case.
        dialog->destroy();
        dialog->Shutdown();
        mouse.plug(0x5B2E);
        mouse.plug(0x5B2F);
    }
}

TEST_F(StartWithMouseTest, TheTrayMenuHasAnOnOffEntryInEitherLanguage) {
    startWith(false);
    const auto& menu = openTrayMenu();
    // The menu has the same four entries as in the main tests, with only the toggle checkable and
    // off by default.
    ASSERT_EQ(menu.size(), 4u);
    EXPECT_EQ(menu[0].id, static_cast<int>(msg::kShowWindow));
    EXPECT_EQ(menu[1].id, static_cast<int>(msg::kStartWithMouse));
    EXPECT_EQ(menu[1].text, u"Start with the mouse");
    EXPECT_TRUE(menu[1].checkable);
    EXPECT_FALSE(menu[1].checked);
    EXPECT_FALSE(menu[0].checkable);
    EXPECT_EQ(menu[2].id, 0);
    EXPECT_EQ(menu[3].id, static_cast<int>(msg::kExit));
    // A table built from the built-in Chinese text holds the menu entry at 495 and non-empty texts
    // at 496 and 497.
    LanguageTable chinese;
    chinese.setFromBuiltin(BuiltinLanguage::Chinese, false);
    EXPECT_EQ(chinese.text(495), u"随鼠标启动");
    for (int n : {496, 497})
        EXPECT_FALSE(chinese.text(n).empty()) << n;
}

TEST_F(StartWithMouseTest, WithoutSystemdAnAutostartEntryIsWrittenAndRemoved) {
    window = std::make_unique<CVexmoDlg>(AppOptions{dir.dir(), "en_US"}, mouse);
    ASSERT_TRUE(window->Create(nullptr));
    // At 1999 ms no process has run; one more millisecond reaches the start's single systemctl
    // query.
    services.advance(1999);
    EXPECT_TRUE(services.processesRun().empty());  // nothing run while the program starts
    services.advance(1);
    // Then the user's service manager was asked, and did not answer.
    ASSERT_EQ(services.processesRun().size(), 1u);
    // The query asks for the user unit's LoadState and UnitFileState.
    EXPECT_EQ(lastRun(),
              (std::vector<std::string>{"systemctl", "--user", "show", "--property=LoadState",
                                        "--property=UnitFileState", "vexmo.service"}));
    // No answer was scripted, so the unit counts as unknown and the autostart folder keeps the
    // choice.
    EXPECT_EQ(window->startWithMouse().keeper(), StartWithMouse::Keeper::Autostart);
    EXPECT_FALSE(checkedInMenu());
    toggle();
    // The entry starts the build folder's program hidden, and TryExec names the program without
    // arguments.
    const std::string expected =
        "[Desktop Entry]\nType=Application\nName=Vexmo\n"
        "Comment=Vexmo in the tray, started at login\n"
        "Exec=" VEXMO_BINARY_DIR
        "/vexmo --hidden\n"
        "TryExec=" VEXMO_BINARY_DIR
        "/vexmo\n"
        "Icon=vexmo\nTerminal=false\nX-GNOME-Autostart-enabled=true\n";
    EXPECT_EQ(readBytes(autostartFile()), expected);
    EXPECT_TRUE(checkedInMenu());
    EXPECT_EQ(services.processesRun().size(), 1u);  // no systemctl for it
    toggle();
    // Turning off deletes the entry file rather than editing it.
    EXPECT_FALSE(std::filesystem::exists(autostartFile()));
    EXPECT_FALSE(checkedInMenu());
}

// Installed, the program lies in bin/ and its resources in share/vexmo/: the entry names the
// program's own file.
TEST_F(StartWithMouseTest, AnAutostartEntryNamesTheProgramItself) {
    // The fourth option is the program's own path, which the entry uses instead of the build
    // folder.
    window = std::make_unique<CVexmoDlg>(
        AppOptions{dir.dir(), "en_US", false, "/opt/vexmo/bin/vexmo"}, mouse);
    ASSERT_TRUE(window->Create(nullptr));
    services.advance(2000);  // systemctl was asked and did not answer: autostart
    ASSERT_EQ(window->startWithMouse().keeper(), StartWithMouse::Keeper::Autostart);
    toggle();
    const std::string entry = readBytes(autostartFile());
    EXPECT_NE(entry.find("\nExec=/opt/vexmo/bin/vexmo --hidden\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nTryExec=/opt/vexmo/bin/vexmo\n"), std::string::npos) << entry;
}

TEST_F(StartWithMouseTest, AnAutostartEntryTheUserSwitchedOffCountsAsOff) {
    startWith(false);
    // Either line that switches an entry off makes it count as off, despite the file existing.
    for (const char* off : {"Hidden=true\n", "X-GNOME-Autostart-enabled=false\n"}) {
        std::filesystem::create_directories(home + "/.config/autostart");
        writeBytes(autostartFile(),
                   "[Desktop Entry]\nType=Application\nExec=vexmo\n" + std::string(off));
        EXPECT_FALSE(checkedInMenu()) << off;
        toggle();  // on again: the entry is ours once more
        EXPECT_TRUE(checkedInMenu()) << off;
        // Rewriting the entry drops the switching-off line.
        EXPECT_EQ(readBytes(autostartFile()).find(off), std::string::npos);
    }
}

TEST_F(StartWithMouseTest, AnAutostartEntryThatCannotBeWrittenIsTold) {
    startWith(false);
    std::filesystem::create_directories(home);
    // A plain file where ~/.config should be stops the autostart folder from being created, so the
    // write fails.
    writeBytes(home + "/.config", "a file where the folder should be");
    std::vector<Text> shown;
    expectAttention(shown);
    toggle();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], u"Could not turn on Start with the mouse.");
    // The failed write leaves the choice off.
    EXPECT_FALSE(checkedInMenu());
}

TEST_F(StartWithMouseTest, WithSystemdTheUnitIsEnabledAndDisabled) {
    // Scripted answers are used in order, one per run; this one answers the start's query.
    services.answerProcess(Answer(0, "LoadState=loaded\nUnitFileState=disabled\n"));
    startWith(false);
    EXPECT_EQ(window->startWithMouse().keeper(), StartWithMouse::Keeper::Systemd);
    EXPECT_FALSE(checkedInMenu());
    // An autostart entry from a time without the unit starts the program at login all the same;
    // turned off, it goes with the unit.
    std::filesystem::create_directories(home + "/.config/autostart");
    writeBytes(autostartFile(), "[Desktop Entry]\nType=Application\nExec=vexmo --hidden\n");
    // With the unit loaded but disabled, the existing autostart entry still counts as on.
    EXPECT_TRUE(checkedInMenu());
    services.answerProcess(Answer(0, "", "Removed ...\n"));
    toggle();
    EXPECT_EQ(lastRun(),
              (std::vector<std::string>{"systemctl", "--user", "disable", "vexmo.service"}));
    // Disabling the unit also removes the old autostart entry.
    EXPECT_FALSE(std::filesystem::exists(autostartFile()));
    EXPECT_FALSE(checkedInMenu());
    services.answerProcess(Answer(0, "", "Created symlink ...\n"));
    toggle();
    EXPECT_EQ(lastRun(),
              (std::vector<std::string>{"systemctl", "--user", "enable", "vexmo.service"}));
    EXPECT_FALSE(std::filesystem::exists(autostartFile()));  // the unit does it, not an entry
    EXPECT_TRUE(checkedInMenu());
    // Refused: told, and still on.
    services.answerProcess(Answer(1, "", "Failed to disable unit: Access denied\n"));
    std::vector<Text> shown;
    expectAttention(shown);
    toggle();
    EXPECT_EQ(lastRun(),
              (std::vector<std::string>{"systemctl", "--user", "disable", "vexmo.service"}));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], u"Could not turn off Start with the mouse.");
    EXPECT_TRUE(checkedInMenu());
    // Four runs: the start's query, disable, enable and the refused disable; opening the menu to
    // check runs nothing.
    EXPECT_EQ(services.processesRun().size(), 4u);
}

TEST_F(StartWithMouseTest, WhatTheServiceManagerAnswersDecidesWhoKeepsTheChoice) {
    struct Case {
        ProcessResult answer;
        StartWithMouse::Keeper keeper;
        bool on;
    };
    using K = StartWithMouse::Keeper;
    // Systemd keeps the choice when the unit is loaded or masked and systemctl exits with 0, and
    // the choice is on only when enabled, in either line order; a not-found unit, a failed bus or
    // no systemctl leave it to autostart, off.
    const Case cases[] = {
        {Answer(0, "LoadState=loaded\nUnitFileState=enabled\n"), K::Systemd, true},
        {Answer(0, "UnitFileState=disabled\nLoadState=loaded\n"), K::Systemd, false},
        {Answer(0, "LoadState=masked\nUnitFileState=masked\n"), K::Systemd, false},
        // Running from the build folder: the manager does not know the unit.
        {Answer(0, "LoadState=not-found\nUnitFileState=\n"), K::Autostart, false},
        {Answer(1, "", "Failed to connect to bus: No medium found\n"), K::Autostart, false},
        {ProcessResult{}, K::Autostart, false},  // no systemctl at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.output + c.answer.errors);
        services.answerProcess(c.answer);
        // A standalone choice with a config folder and program path, apart from the window.
        StartWithMouse choice(home + "/.config", "/usr/lib/vexmo/vexmo");
        bool known = false;
        // Query answers through a posted callback, so known stays false until processPosted runs.
        choice.Query([&] { known = true; });
        EXPECT_FALSE(known);
        services.processPosted();
        EXPECT_TRUE(known);
        EXPECT_EQ(choice.keeper(), c.keeper);
        EXPECT_EQ(choice.on(), c.on);
    }
}

TEST_F(StartWithMouseTest, AChoiceMadeBeforeTheAnswerWaitsForItAndAGoneChoiceHearsNothing) {
    StartWithMouse choice(home + "/.config", "/usr/lib/vexmo/vexmo");
    services.answerProcess(Answer(0, "LoadState=loaded\nUnitFileState=disabled\n"));
    services.answerProcess(Answer(0, ""));
    std::optional<bool> result;
    // Set comes before any query: the choice queries first and then enables, using the two queued
    // answers in order.
    choice.Set(true, [&](bool ok, const std::string&) { result = ok; });
    services.processPosted();
    ASSERT_EQ(services.processesRun().size(), 2u);
    // arguments[1] is the verb after --user.
    EXPECT_EQ(services.processesRun()[1].arguments[1], "enable");
    EXPECT_EQ(result, true);
    EXPECT_TRUE(choice.on());
    {
        // gone is destroyed before its query is answered, so the posted answer must not reach its
        // callback.
        StartWithMouse gone(home + "/.config", "/usr/lib/vexmo/vexmo");
        gone.Set(false, [&](bool, const std::string&) { result.reset(); });
    }
    services.processPosted();  // its query ends after it: nothing is called
    // The result is untouched, so the destroyed choice's callback never ran.
    EXPECT_EQ(result, true);
}

TEST(StartWithMouseExec, ProgramPathsAreQuotedAsDesktopEntriesWant) {
    struct Case {
        std::string path;
        std::string exec;
    };
    // A path is quoted only when it needs it, as with a space or a dollar sign; inside quotes $,
    // ", ` and backslash get an escaping backslash that is itself doubled, and % is doubled
    // whether quoted or not.
    const Case cases[] = {
        {"/usr/lib/vexmo/vexmo", "/usr/lib/vexmo/vexmo"},
        {"/opt/my apps/vexmo", "\"/opt/my apps/vexmo\""},
        {"/home/a$b/100%/vexmo", "\"/home/a\\\\$b/100%%/vexmo\""},
        {"/x/\"q\"/`t`/back\\slash", "\"/x/\\\\\"q\\\\\"/\\\\`t\\\\`/back\\\\\\\\slash\""},
        {"/plain/50%", "/plain/50%%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StartWithMouse::ExecArgument(c.path), c.exec) << c.path;
}

TEST_F(StartWithMouseTest, TheAutostartEntryValidatesWithAnAwkwardPath) {
    const QString validate = QStandardPaths::findExecutable("desktop-file-validate");
    if (validate.isEmpty()) GTEST_SKIP() << "desktop-file-validate is not installed";
    // A path with quotes, a dollar sign, a space and a percent sign exercises several escapes at
    // once.
    StartWithMouse choice(home + "/.config", "/opt/my \"apps\"/$HOME/100%/vexmo");
    bool ok = false;
    // A default result means no systemctl, so the choice writes an autostart entry.
    services.answerProcess(ProcessResult{});
    choice.Set(true, [&](bool done, const std::string&) { ok = done; });
    services.processPosted();
    ASSERT_TRUE(ok);
    QProcess check;
    check.start(validate, {QString::fromStdString(autostartFile())});
    // Waits up to 20 s for the validator; exit code 0 means the written entry passed, and its
    // output is shown on failure.
    ASSERT_TRUE(check.waitForFinished(20000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString()
                                   << check.readAllStandardError().toStdString();
}

}  // namespace
}  // namespace vexmo::test

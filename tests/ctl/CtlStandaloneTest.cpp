// vexmoctl without the window: each command sends exactly its reports and saves at once; bad
// input is refused with one line and changes nothing.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <functional>

#include <signal.h>
#include <sys/resource.h>

#include "CtlFixture.h"
#include "device/hid/HidrawBackend.h"
#include "device_hid/HidTestSupport.h"
#include "macros/MacroLibraryFile.h"

namespace vexmo::test {
namespace {

QJsonObject parseJson(const std::string& out) {
    QJsonParseError error{};
    const auto document = QJsonDocument::fromJson(QByteArray::fromStdString(out), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << out;
    return document.object();
}

// Each test starts from the files a first run creates; clearing the mouse's log afterwards keeps
// that run's reports out of every later check of what was sent.
class CtlStandaloneTest : public CtlFixture {
protected:
    void SetUp() override {
        // A first run creates the files as the window's first start does.
        ASSERT_EQ(run({"show"}).code, kCtlDone);
        mouse.clearLog();
    }
};

// Each case runs one command on the fixture's mouse and checks three things: the run succeeds with
// nothing on stderr, the commands sent (less the opening status query) are exactly the listed
// bytes, and both the mouse's state and profile slot 0's file hold the new value. Button numbers
// on the command line count from 1, while the arrays count from 0, so "button 2" is buttons[1].
TEST_F(CtlStandaloneTest, EachCommandSendsItsReportsReachesTheMouseAndIsSavedAtOnce) {
    struct Case {
        std::vector<std::string> args;
        std::vector<uint8_t> commands;
        std::function<void(const hid::MouseConfig&, const ProfileRecord&)> check;
    };
    const Case cases[] = {
        {{"dpi", "level", "3"},
         {0x05},
         [](auto& mouse, auto& saved) {
             // The two numbers differ by one for the same level: the mouse reports 3 for the third
             // enabled level, while the file stores its position counted from 0.
             EXPECT_EQ(mouse.activeLevel(), 3);
             EXPECT_EQ(saved.currentDpiLevel, 2);
         }},
        // 1234 DPI snaps to the first step at or above it: 1300 on this sensor (step 11).
        {{"dpi", "set", "2", "1234"},
         {0x05},
         [](auto&, auto& saved) { EXPECT_EQ(saved.xySetting[1], 11); }},
        {{"dpi", "colour", "1", "ff8000"},
         {0x06},
         [](auto& mouse, auto& saved) {
             // The six hex digits split into three bytes in order: "ff8000" gives 0xFF, 0x80,
             // 0x00.
             EXPECT_EQ(mouse.dpiColours[0], 0xFF);
             EXPECT_EQ(mouse.dpiColours[1], 0x80);
             EXPECT_EQ(mouse.dpiColours[2], 0x00);
             EXPECT_EQ(saved.dpiLevelIndication[0], makeColour(0xFF, 0x80, 0x00));
         }},
        {{"dpi", "disable", "6"},
         {0x05},
         [](auto& mouse, auto& saved) {
             // dpiOffOnFlag holds one bit per level, with bit 0 for level 1. Switching off level 6
             // leaves 0x1F, which is levels 1 to 5, so five levels stay enabled.
             EXPECT_EQ(mouse.enabledLevels(), 5);
             EXPECT_EQ(saved.dpiOffOnFlag, 0x1F);
         }},
        {{"polling", "500"},
         {0x07},
         [](auto& mouse, auto& saved) {
             EXPECT_EQ(mouse.pollingCode, 2);
             EXPECT_EQ(saved.pollingRateName, u"500HZ");
         }},
        {{"sleep", "8"},
         {0x0B},
         [](auto& mouse, auto& saved) {
             EXPECT_EQ(mouse.powerDownTime, 8);
             EXPECT_EQ(saved.number(kPowerDownTime), 8);
         }},
        {{"lighting-moving", "on"},
         {0x0B},
         [](auto& mouse, auto&) { EXPECT_EQ(mouse.moveLighting, 1); }},
        {{"wakeup", "off"}, {0x0C}, [](auto& mouse, auto&) { EXPECT_EQ(mouse.motionWakeup, 0); }},
        {{"button", "2", "media", "volume-up"},
         {0x04},
         [](auto& mouse, auto& saved) {
             EXPECT_EQ(mouse.buttons[1], (std::array<uint8_t, 3>{0x80, 0xE9, 0x00}));
             EXPECT_EQ(saved.buttons[1].name, u"Volume up");
         }},
        {{"button", "6", "key", "Ctrl+Shift+A"},
         {0x04},
         [](auto& mouse, auto& saved) {
             EXPECT_EQ(mouse.buttons[5], (std::array<uint8_t, 3>{0x70, 0x03, 0x04}));
             EXPECT_EQ(saved.buttons[5].name, u"Ctrl+Shift+A");
         }},
        {{"button", "6", "dpi-lock", "800"},
         {0x04},
         [](auto& mouse, auto& saved) {
             EXPECT_EQ(mouse.buttons[5], (std::array<uint8_t, 3>{0x50, 0x07, 0x00}));
             EXPECT_EQ(saved.buttons[5].name, u"DPI lock-800");
         }},
    };
    // The log is cleared in each pass, so commands() sees only this case's reports. The check
    // reads slot 0's file anew after each run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        mouse.clearLog();
        const CtlResult result = run(c.args);
        EXPECT_EQ(result.code, kCtlDone) << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(commands(), c.commands);
        c.check(mouse.config(), saved(0));
    }
    // After all the cases, the simulated mouse must have recorded no violation of its rules.
    EXPECT_TRUE(mouse.violations().empty());
}

// Unlike commands(), SentCommands keeps the status query. The first run sends it and then one
// command. Repeating the same value sends only the query, because the setting already matches.
TEST_F(CtlStandaloneTest, ARunQueriesTheStatusFirstAndRepeatingASettingSendsNothing) {
    ASSERT_EQ(run({"polling", "250"}).code, kCtlDone);
    EXPECT_EQ(SentCommands(mouse), (std::vector<uint8_t>{kStatusQuery, 0x07}));
    mouse.clearLog();
    ASSERT_EQ(run({"polling", "250"}).code, kCtlDone);
    EXPECT_EQ(SentCommands(mouse), std::vector<uint8_t>{kStatusQuery});
}

// Every bad command must be refused with code kCtlRefused and nothing on stdout. It must also send
// no command and leave every file byte for byte as it was. The two files written first give the
// import cases something unreadable and something valid.
TEST_F(CtlStandaloneTest, BadInputIsRefusedWithOneLineAndChangesNothing) {
    writeBytes(dir.file("not-a-profile.psf"), "hello");
    ASSERT_TRUE(SaveProfileFile(saved(0), dir.file("good.psf")));
    const std::vector<std::string> cases[] = {
        {"frobnicate"},
        {},
        {"dpi"},
        {"button", "7", "left"},
        {"button", "0", "left"},
        {"button", "2", "teleport"},
        {"button", "2", "key", "Ctrl+Nothing"},
        {"button", "2", "key", "F13"},
        {"button", "2", "fire", "4", "0"},
        {"button", "2", "macro", "Nowhere"},
        {"button", "1", "right"},  // the only left click
        {"dpi", "set", "1", "99999"},
        {"dpi", "set", "1", "100"},
        {"dpi", "set", "1", "12x"},
        {"dpi", "set", "9", "800"},
        {"dpi", "level", "8"},  // switched off
        {"dpi", "colour", "1", "12345g"},
        {"dpi", "colour", "1", "fff"},
        {"polling", "333"},
        {"sleep", "2"},
        {"sleep", "11"},
        {"liftoff", "near"},  // this sensor has no lift-off setting
        {"wakeup", "maybe"},
        {"profile", "switch", "4"},  // not listed
        {"profile", "switch", "6"},
        {"profile", "import", "2", dir.file("not-a-profile.psf")},
        {"profile", "import", "2", dir.file("missing.psf")},
        // Slots 4 and 5 are deleted profiles by default.
        {"profile", "import", "4", dir.file("good.psf")},
        {"profile", "export", "5", dir.file("out.psf")},
        {"show", "--profile", "4"},
        {"reset"},
        {"reset", "now"},
        {"show", "--profile", "9"},
        // A word echoed in the reason reaches the terminal escaped.
        {"polling", "\x1B]0;owned\x07\r"},
        {"button", "2", "key", "Ctrl+\x1B[2J"},
        {"profile", "import", "2", dir.file("\x1B[2J\xFF.psf")},
    };
    // The snapshot is taken once, before any case runs. Each case is compared against it, so a
    // change left by an earlier case also fails the later ones.
    const auto before = files();
    for (const auto& args : cases) {
        std::string words;
        for (const auto& a : args)
            words += a + " ";
        SCOPED_TRACE(words);
        const CtlResult result = run(args);
        EXPECT_EQ(result.code, kCtlRefused);
        EXPECT_EQ(result.out, "");
        ASSERT_FALSE(result.err.empty());
        EXPECT_TRUE(result.err.starts_with("vexmoctl: "));
        // The first newline must be the last byte. This rules out both a missing newline and a
        // second line.
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line";
        // The final newline is excluded from the scan. Any other byte below 0x20, DEL or 0xFF
        // means an echoed word reached stderr unescaped.
        EXPECT_TRUE(std::none_of(result.err.begin(), result.err.end() - 1, [](char c) {
            return static_cast<unsigned char>(c) < 0x20 || c == '\x7F' ||
                   static_cast<unsigned char>(c) == 0xFF;
        })) << "a control character or a foreign byte reached the terminal";
        EXPECT_EQ(commands(), std::vector<uint8_t>{});
        EXPECT_TRUE(files() == before) << "a file changed";
    }
}

// Files that cannot be written (a full disk here: the file size limit stops every user, the
// superuser too) are never passed over: the command says which and exits with status 1.
TEST_F(CtlStandaloneTest, AChangeThatCannotBeSavedIsToldWithStatusOne) {
    // A valid profile file is exported before the limit is lowered, so that the import case has
    // something to read.
    ASSERT_TRUE(SaveProfileFile(saved(0), dir.file("in.psf")));
    struct Case {
        std::vector<std::string> args;
        std::string unwritten;
    };
    const Case cases[] = {
        {{"dpi", "set", "1", "3000"}, "default0.psf"},
        {{"polling", "250"}, "default0.psf"},
        {{"profile", "switch", "2"}, "config.ini"},
        {{"profile", "import", "2", dir.file("in.psf")}, "default1.psf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const auto before = files();
        // This local named saved hides the fixture's saved() for the rest of the loop body.
        struct rlimit saved {};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // Writing past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. With the
        // signal ignored, the write fails with an error instead. So the signal is ignored before
        // the limit is lowered.
        auto* previous = signal(SIGXFSZ, SIG_IGN);
        struct rlimit full = saved;
        // A soft limit of one byte lets the run read its files but fail any write that goes beyond
        // the first byte.
        full.rlim_cur = 1;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
        const CtlResult result = run(c.args);
        // The limit and the handler are put back right after the run. This comes before any check,
        // so a failing expectation cannot leave the test process unable to write.
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, previous);
        EXPECT_EQ(result.code, kCtlRefused);
        // The message must name the full path of the file that failed, as file() builds it. It is
        // then checked that the failed save left every file unchanged.
        EXPECT_NE(result.err.find(file(c.unwritten) + " could not be written"), std::string::npos)
            << result.err;
        EXPECT_TRUE(files() == before) << "a file changed";
    }
}

// Without config.ini the profile files there are stay as they are and are listed, even by a
// command that only reads.
TEST_F(CtlStandaloneTest, AMissingSettingsFileListsTheProfilesThereAre) {
    // Setting sleep to 9 first makes slot 0's file differ from a freshly made default. The later
    // checks can then tell that the file was kept, not rewritten.
    ASSERT_EQ(run({"sleep", "9"}).code, kCtlDone);
    for (const char* name : {"default1.psf", "default3.psf", "default4.psf", "config.ini"})
        std::filesystem::remove(file(name));
    const std::string first = readBytes(file("default0.psf"));
    // After the removals, default0.psf and default2.psf remain. They are listed as profiles 1 and
    // 3, and "*" marks profile 1 as the current one.
    const CtlResult listed = run({"profile", "list"});
    EXPECT_EQ(listed.code, kCtlDone) << listed.err;
    EXPECT_EQ(listed.out, "* 1 Profile 1\n  3 Profile 3\n");
    EXPECT_EQ(readBytes(file("default0.psf")), first);
    EXPECT_EQ(saved(0).number(kPowerDownTime), 9);
}

TEST_F(CtlStandaloneTest, ALeftClickMayMoveWhenAnotherButtonHasOne) {
    // Button 3 is made a second left click first. Without it, disabling button 1 is refused, as
    // the bad-input case "button 1 right" shows.
    ASSERT_EQ(run({"button", "3", "left"}).code, kCtlDone);
    mouse.clearLog();
    const CtlResult result = run({"button", "1", "disable"});
    EXPECT_EQ(result.code, kCtlDone) << result.err;
    EXPECT_EQ(commands(), std::vector<uint8_t>{0x04});
    EXPECT_EQ(mouse.config().buttons[0], (std::array<uint8_t, 3>{0, 0, 0}));
}

TEST_F(CtlStandaloneTest, LastEnabledLevelStaysOnAndTheActiveLevelIsKept) {
    // Disabling levels 1, 2, 4, 5 and 6 leaves only level 3 on. That is bit 2, so the flag reads
    // 0x04. Level 3 is then the first enabled level, so its saved position is 0.
    for (const char* level : {"1", "2", "4", "5", "6"})
        ASSERT_EQ(run({"dpi", "disable", level}).code, kCtlDone);
    EXPECT_EQ(saved(0).dpiOffOnFlag, 0x04);
    EXPECT_EQ(saved(0).currentDpiLevel, 0);
    // The one level still on cannot be switched off. The refusal names it as the last one.
    const CtlResult last = run({"dpi", "disable", "3"});
    EXPECT_EQ(last.code, kCtlRefused);
    EXPECT_NE(last.err.find("last one"), std::string::npos);
    EXPECT_EQ(run({"dpi", "enable", "1"}).code, kCtlDone);
    // Level 3 stays the active one: its position moved from 0 to 1.
    EXPECT_EQ(saved(0).currentDpiLevel, 1);
    // With levels 1 and 3 on, level 3 is at position 1 counted from 0. The mouse reports it as 2.
    EXPECT_EQ(mouse.config().activeLevel(), 2);
}

TEST_F(CtlStandaloneTest, SwitchingProfilesSendsTheNewProfilesPowerSettingsToo) {
    // Profile 2 gets a sleep time of 9 while it is current. The switch back to profile 1 then
    // leaves the mouse at profile 1's value, so the final switch to 2 has a difference to send.
    ASSERT_EQ(run({"profile", "switch", "2"}).code, kCtlDone);
    ASSERT_EQ(run({"sleep", "9"}).code, kCtlDone);
    ASSERT_EQ(run({"profile", "switch", "1"}).code, kCtlDone);
    mouse.clearLog();
    const CtlResult result = run({"profile", "switch", "2"});
    EXPECT_EQ(result.code, kCtlDone) << result.err;
    // Only the command byte 0x0B is expected. The mouse's power-down time of 9 shows that profile
    // 2's saved value arrived.
    EXPECT_EQ(commands(), std::vector<uint8_t>{0x0B});
    EXPECT_EQ(mouse.config().powerDownTime, 9);
    const QJsonObject status = parseJson(run({"status"}, true).out);
    EXPECT_EQ(status["profile"].toObject()["number"].toInt(), 2);
}

// The window's import: into another profile nothing is sent; into the current one the mouse
// receives what differs, and without a mouse that is refused and nothing changes.
TEST_F(CtlStandaloneTest, ImportSendsOnlyWhenItTakesTheCurrentProfile) {
    ASSERT_EQ(run({"dpi", "set", "1", "3000"}).code, kCtlDone);
    mouse.clearLog();
    const std::string exported = dir.file("one.psf");
    ASSERT_EQ(run({"profile", "export", "1", exported}).code, kCtlDone);
    // Importing into slot 3, which is not the current profile, sends nothing. The slot's file ends
    // up equal to the exported slot 0.
    ASSERT_EQ(run({"profile", "import", "3", exported}).code, kCtlDone);
    EXPECT_EQ(commands(), std::vector<uint8_t>{});
    EXPECT_EQ(saved(2), saved(0));

    ProfileRecord slower = saved(0);
    // Only the polling rate and the power-down time differ from slot 0. The import into the
    // current profile is therefore expected to send just the two commands for them, in the order
    // 0x07 then 0x0B.
    slower.pollingRateValue = {1, 0, 0};  // 250 Hz
    slower.pollingRateName = u"250HZ";
    slower.setPowerDownTime(4);
    ASSERT_TRUE(SaveProfileFile(slower, dir.file("slower.psf")));
    const CtlResult result = run({"profile", "import", "1", dir.file("slower.psf")});
    EXPECT_EQ(result.code, kCtlDone) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(commands(), (std::vector<uint8_t>{0x07, 0x0B}));
    EXPECT_EQ(mouse.config().pollingCode, 4);
    EXPECT_EQ(mouse.config().powerDownTime, 4);
    EXPECT_EQ(saved(0), slower);

    // Unplugging both products leaves no mouse. An import into the current profile is then refused
    // without touching a file, while one into slot 2 still succeeds because it sends nothing.
    mouse.unplug(0x5B2E);
    mouse.unplug(0x5B2F);
    const auto before = files();
    EXPECT_EQ(run({"profile", "import", "1", exported}).code, kCtlNoMouse);
    EXPECT_TRUE(files() == before);
    EXPECT_EQ(run({"profile", "import", "2", exported}).code, kCtlDone);
}

// An imported profile keeps the window's rules: the values the window never sets are corrected
// before anything reaches the mouse or the files, each correction is one line on stderr, and the
// import is done (status 0).
TEST_F(CtlStandaloneTest, AnImportedProfileKeepsTheWindowsRules) {
    // Every value below breaks a rule the window keeps. Each button is cleared, no DPI level is
    // on, and the power-down time and motion wakeup hold values outside the range.
    ProfileRecord hostile = saved(0);
    for (ButtonAssignment& button : hostile.buttons)
        button.code = {0, 0, 0};
    hostile.dpiOffOnFlag = 0;
    hostile.setValue(kPowerDownTime, u"4294967295");
    hostile.setValue(kMotionWakeup, u"2");
    ASSERT_TRUE(SaveProfileFile(hostile, dir.file("hostile.psf")));
    const CtlResult result = run({"profile", "import", "1", dir.file("hostile.psf")});
    EXPECT_EQ(result.code, kCtlDone);
    EXPECT_EQ(result.out, "");
    for (const char* told : {"button 1 is the left click again", "level 1 is on",
                             "PowerDownTime \"4294967295\"", "MotionWakeup \"2\""}) {
        EXPECT_NE(result.err.find(told), std::string::npos) << told << "\n" << result.err;
    }
    // Four corrections, four lines: the newline count proves that each correction takes exactly
    // one line of stderr.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 4) << result.err;
    const hid::MouseConfig& sent = mouse.config();
    // As the expectations show, the corrections put the left click back on button 1, turn level 1
    // on (flag 0x01), set the power-down time to 10 on both the mouse and the file, and switch
    // motion wakeup off.
    EXPECT_EQ(sent.buttons[0], (std::array<uint8_t, 3>{0x10, 0x01, 0x00}));
    EXPECT_EQ(sent.powerDownTime, 10);
    EXPECT_EQ(sent.motionWakeup, 0);
    EXPECT_EQ(saved(0).dpiOffOnFlag, 0x01);
    EXPECT_EQ(saved(0).number(kPowerDownTime), 10);
    EXPECT_TRUE(mouse.violations().empty());
}

// The file name is the bytes given, made absolute, whatever they are.
TEST_F(CtlStandaloneTest, AFileNameThatIsNoUtf8IsWrittenAsGiven) {
    // The names include a Latin-1 byte, bytes that are not valid UTF-8, and printf-like percent
    // signs. Each must come back under exactly the bytes given, joined to the data folder.
    for (const std::string name : {"caf\xE9.psf", "\xFF\xFE%41 %.psf", "plain.psf"}) {
        CtlRequest request{{"profile", "export", "1", name}, false};
        // The relative name is joined to dir.dir() here, before the run. The read below therefore
        // looks at dir.dir() + name.
        MakeFileOperandsAbsolute(request, dir.dir());
        const CtlResult result = run(request.args);
        EXPECT_EQ(result.code, kCtlDone) << result.err;
        ProfileRecord exported;
        EXPECT_TRUE(ReadProfileFile(exported, dir.dir() + name)) << name;
        EXPECT_EQ(exported, saved(0));
    }
}

// A sensor without the lift-off setting has no lift-off value to show.
TEST_F(CtlStandaloneTest, ShowGivesALiftOffValueOnlyWhereTheSensorHasOne) {
    // The default sensor has no lift-off setting. Neither the text nor the JSON form of show may
    // mention it.
    EXPECT_EQ(run({"show"}).out.find("liftoff"), std::string::npos);
    EXPECT_FALSE(parseJson(run({"show"}, true).out).contains("liftoff"));
    // Switching the simulated sensor code gives the next run a sensor that has the setting. Once
    // it is set, both forms of show report it.
    mouse.setSensorCode(0x89);
    ASSERT_EQ(run({"liftoff", "near"}).code, kCtlDone);
    EXPECT_NE(run({"show"}).out.find("\nliftoff: near\n"), std::string::npos);
    EXPECT_EQ(parseJson(run({"show"}, true).out)["liftoff"].toString(), "near");
}

TEST_F(CtlStandaloneTest, ShowAndStatusInJson) {
    ASSERT_EQ(run({"dpi", "set", "2", "1600"}).code, kCtlDone);
    ASSERT_EQ(run({"button", "4", "office", "copy"}).code, kCtlDone);
    // The expected JSON ties the battery level 12 to "charging".
    mouse.setBattery(12, 1);
    const CtlResult shown = run({"show"}, true);
    ASSERT_EQ(shown.code, kCtlDone);
    const QJsonObject show = parseJson(shown.out);
    EXPECT_EQ(show["profile"].toObject()["number"].toInt(), 1);
    EXPECT_EQ(show["polling"].toInt(), 1000);
    const QJsonArray levels = show["dpi"].toObject()["levels"].toArray();
    // Eight DPI levels and six buttons are always listed, enabled or not. In the default profile,
    // level 8 (index 7) is off.
    ASSERT_EQ(levels.size(), 8);
    EXPECT_EQ(levels[1].toObject()["dpi"].toInt(), 1600);
    EXPECT_TRUE(levels[1].toObject()["enabled"].toBool());
    EXPECT_FALSE(levels[7].toObject()["enabled"].toBool());
    const QJsonArray buttons = show["buttons"].toArray();
    ASSERT_EQ(buttons.size(), 6);
    EXPECT_EQ(buttons[0].toObject()["function"].toString(), "left");
    EXPECT_EQ(buttons[3].toObject()["function"].toString(), "office copy");
    EXPECT_EQ(buttons[5].toObject()["function"].toString(), "dpi-cycle");

    const CtlResult statusResult = run({"status"}, true);
    ASSERT_EQ(statusResult.code, kCtlDone);
    const QJsonObject status = parseJson(statusResult.out);
    EXPECT_TRUE(status["connected"].toBool());
    EXPECT_EQ(status["battery"].toInt(), 12);
    EXPECT_EQ(status["charging"].toString(), "charging");
    // The status reports the sensor as a hex string. It lists two devices, one for each of the
    // simulated mouse's products.
    EXPECT_EQ(status["sensor"].toString(), "0x3325");
    EXPECT_EQ(status["devices"].toArray().size(), 2);
}

TEST_F(CtlStandaloneTest, LiftOffOnASensorThatHasIt) {
    mouse.setSensorCode(0x89);  // the status query at connection switches to this sensor
    const CtlResult result = run({"liftoff", "near"});
    EXPECT_EQ(result.code, kCtlDone) << result.err;
    // The new sensor's DPI defaults reach the mouse first, then the lift-off distance.
    EXPECT_EQ(commands(), (std::vector<uint8_t>{0x05, 0x09}));
    EXPECT_EQ(mouse.config().liftCode, 1);
    EXPECT_EQ(saved(0).number(kLiftDetectionHeight), 1);
}

// A macro library file is written to the data folder before the run. The tool finds the macro
// there by its name, stores its macroKeyIndex in the profile, and lists it.
TEST_F(CtlStandaloneTest, AMacroByNameIsAssignedAndSent) {
    MacroLibrary library;
    MacroLocation selection;
    ASSERT_EQ(library.AddMacro(u"Burst", selection), 0);
    // The macro is given a key index of 7 and two actions, so that the saved button can be checked
    // against them.
    MacroRecord& macro = *library.ItemAt(selection)->macro;
    macro.macroKeyIndex = 7;
    macro.actionNum = 2;
    macro.actions[0] = {0x41, 0, 0, 0};
    macro.actions[1] = {0x41, 0x80, 0, 0};
    macro.commandActionNum = 2;
    ASSERT_EQ(WriteMacroLibraryFile(file("MacroLibraryFile.mlf"), library, selection),
              MacroLibraryWrite::Written);
    const CtlResult listed = run({"macro", "list"});
    EXPECT_EQ(listed.out, "Burst\n");
    const CtlResult result = run({"button", "5", "macro", "Burst"});
    ASSERT_EQ(result.code, kCtlDone) << result.err;
    EXPECT_EQ(saved(0).buttons[4].name, u"Macro:Burst");
    EXPECT_EQ(saved(0).buttons[4].macroKeyIndex, 7u);
    EXPECT_EQ(mouse.config().buttons[3][0], 0x90);  // the mouse's order swaps buttons 3 and 4
    const QJsonObject show = parseJson(run({"show"}, true).out);
    EXPECT_EQ(show["buttons"].toArray()[4].toObject()["function"].toString(), "macro Burst");
}

// Names from files reach the terminal and the profile files on one line: a control character
// (a carriage return, an escape sequence) shows as a space, and an imported profile's name is
// cleaned as the name dialogs clean it.
TEST_F(CtlStandaloneTest, NamesFromFilesNeverReachTheTerminalRaw) {
    MacroLibrary library;
    MacroLocation at;
    // X and Y hold the places of the bytes swapped in below. The name has the same length as the
    // one with a carriage return and an escape, but it can still be written through the library.
    ASSERT_EQ(library.AddMacro(u"BurstXfireY[2J", at), 0);
    ASSERT_EQ(WriteMacroLibraryFile(file("MacroLibraryFile.mlf"), library, at),
              MacroLibraryWrite::Written);
    std::string bytes = readBytes(file("MacroLibraryFile.mlf"));
    const std::string name = utf16le("BurstXfireY[2J");
    const size_t where = bytes.find(name);
    ASSERT_NE(where, std::string::npos);
    // In UTF-16LE each character takes two bytes. X is character 5 of the name, at byte offset 10,
    // and Y is character 10, at byte offset 20.
    bytes[where + 10] = '\r';    // X
    bytes[where + 20] = '\x1B';  // Y
    writeBytes(file("MacroLibraryFile.mlf"), bytes);
    // Both control characters show as spaces in the list. This is why "Burst\rfire\x1B[2J" reads
    // "Burst fire [2J".
    EXPECT_EQ(run({"macro", "list"}).out, "Burst fire [2J\n");

    ProfileRecord evil = saved(0);
    evil.setValue(kProfileName, u"\x1B]0;owned\x07 Evil\r");
    ASSERT_TRUE(SaveProfileFile(evil, dir.file("evil.psf")));
    ASSERT_EQ(run({"profile", "import", "2", dir.file("evil.psf")}).code, kCtlDone);
    // The expected name has lost the leading escape and the trailing carriage return, and the bell
    // has become a space. This gives the two spaces before "Evil".
    EXPECT_EQ(saved(1).value(kProfileName), u"]0;owned  Evil");
    EXPECT_EQ(run({"profile", "list"}).out, "* 1 Profile 1\n  2 ]0;owned  Evil\n  3 Profile 3\n");

    // A profile file edited by hand is shown as one line too.
    std::string own = readBytes(file("default0.psf"));
    const std::string profileName = utf16le("ProfileName=Profile 1");
    const size_t at0 = own.find(profileName);
    ASSERT_NE(at0, std::string::npos);
    // The last character "1" takes two bytes, so size - 4 is where the space before it starts.
    // Only the low byte is replaced.
    own[at0 + profileName.size() - 4] = '\r';  // the blank
    writeBytes(file("default0.psf"), own);
    EXPECT_EQ(run({"status"}).out.find('\r'), std::string::npos);
    // rfind with position 0 only matches at the start. This checks that show's output begins with
    // the profile line, in which the carriage return shows as a space.
    EXPECT_EQ(run({"show"}).out.rfind("profile: 1 Profile 1\n", 0), 0u);
}

TEST_F(CtlStandaloneTest, WithoutAMouseChangesAreRefusedAndReadingWorks) {
    // Both products are unplugged, so no interface of the mouse is found.
    mouse.unplug(0x5B2E);
    mouse.unplug(0x5B2F);
    const auto before = files();
    const CtlResult change = run({"dpi", "level", "2"});
    EXPECT_EQ(change.code, kCtlNoMouse);
    EXPECT_EQ(change.err, "vexmoctl: no mouse found\n");
    EXPECT_TRUE(files() == before);
    // Status needs the mouse and fails without it. Show and profile list read only the files and
    // still succeed.
    EXPECT_EQ(run({"status"}).code, kCtlNoMouse);
    EXPECT_EQ(run({"show"}).code, kCtlDone);
    EXPECT_EQ(run({"profile", "list"}).out, "* 1 Profile 1\n  2 Profile 2\n  3 Profile 3\n");
}

// The simulated mouse behind devices on which a feature report of one command fails: the mouse
// refuses it, or is pulled out while it is on its way (product 0x5B2E, or both products).
enum class Failure { Refused, FirstPulledOut, BothPulledOut };

// Passes enumeration and opening through to the simulated mouse. It wraps each opened device so
// that feature reports for one command fail in the chosen way, while everything else reaches the
// mouse unchanged.
class FailingCommand final : public hid::HidBackend {
public:
    FailingCommand(hid::VirtualMouse& mouse, uint8_t command, Failure failure)
        : mouse_(mouse), command_(command), failure_(failure) {}
    std::vector<hid::InterfaceInfo> enumerate() override { return mouse_.enumerate(); }
    std::unique_ptr<hid::Device> open(const std::string& path) override {
        auto inner = mouse_.open(path);
        return inner ? std::make_unique<Device>(*this, std::move(inner)) : nullptr;
    }

private:
    class Device final : public hid::Device {
    public:
        Device(FailingCommand& owner, std::unique_ptr<hid::Device> inner)
            : owner_(owner), inner_(std::move(inner)) {}
        const hid::InterfaceInfo& info() const override { return inner_->info(); }
        bool setFeature(std::span<const uint8_t> report) override {
            // Byte 2 of the report is compared with the command. Shorter reports and other
            // commands go straight through.
            if (report.size() > 2 && report[2] == owner_.command_) {
                // A refusal fails the report on every interface and never changes the mouse.
                if (owner_.failure_ == Failure::Refused) return false;
                // A pull-out happens only on product 0x5B2E. Under FirstPulledOut, the same report
                // on product 0x5B2F is forwarded, so a retry there can succeed.
                if (info().product == 0x5B2E) {
                    owner_.mouse_.unplug(0x5B2E);
                    if (owner_.failure_ == Failure::BothPulledOut) owner_.mouse_.unplug(0x5B2F);
                    return false;
                }
            }
            return inner_->setFeature(report);
        }
        bool getFeature(std::span<uint8_t> report) override { return inner_->getFeature(report); }
        int readInput(std::span<uint8_t> buffer) override { return inner_->readInput(buffer); }
        void interrupt() override { inner_->interrupt(); }

    private:
        FailingCommand& owner_;
        std::unique_ptr<hid::Device> inner_;
    };

    hid::VirtualMouse& mouse_;
    uint8_t command_;
    Failure failure_;
};

TEST_F(CtlStandaloneTest, AFailedUploadIsSentOnceMoreAndOtherwiseNoSuccess) {
    struct Case {
        Failure failure;
        int code;
        const char* err;
    };
    const Case cases[] = {
        // Sent again through product 0x5B2F, which is still there.
        {Failure::FirstPulledOut, kCtlDone, ""},
        {Failure::BothPulledOut, kCtlNoMouse,
         "vexmoctl: the mouse went away before it took the change; the profile keeps it\n"},
        {Failure::Refused, kCtlRefused,
         "vexmoctl: the mouse did not take the change; the profile keeps it\n"},
    };
    // Each pass plugs both products back in and first sets button 2 to a right click through the
    // plain mouse. The "forward" that follows is then always a real change, whatever the previous
    // case left.
    for (const Case& c : cases) {
        mouse.plug(0x5B2E);
        mouse.plug(0x5B2F);
        ASSERT_EQ(run({"button", "2", "right"}).code, kCtlDone);
        const auto before = mouse.config().buttons;
        // The backend fails the command byte 0x04, which the button cases in this file expect a
        // button change to send.
        FailingCommand backend(mouse, 0x04, c.failure);
        const CtlResult result = runOn(backend, {"button", "2", "forward"});
        EXPECT_EQ(result.code, c.code);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(saved(0).buttons[1].name, u"Forward") << "the profile keeps the change";
        // The mouse's buttons must differ from the snapshot exactly when the run reports success.
        EXPECT_EQ(mouse.config().buttons != before, c.code == kCtlDone) << "the mouse took it";
    }
}

TEST_F(CtlStandaloneTest, AMouseThatCannotBeOpenedNamesItsNodeAndTheRule) {
    hid::test::FakeHidrawTree tree;
    // The node is in sysfs, but /dev has nothing to open, as without the udev rule.
    tree.addNode(0, 0x248A, 0x5B2F, hid::test::loadDescriptor("vendor_split.hex"), false);
    // The hidraw backend reads the fake sysfs and /dev trees instead of the system's.
    hid::HidrawBackend hidraw(tree.sysfs(), tree.dev());
    const CtlResult result = runOn(hidraw, {"sleep", "5"});
    // The error must name both the hidraw0 node and the rules file, so the user can see which
    // device and which rule are concerned.
    EXPECT_EQ(result.code, kCtlCannotOpen);
    EXPECT_NE(result.err.find("hidraw0"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("70-vexmo.rules"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace vexmo::test

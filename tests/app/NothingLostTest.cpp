// The program keeps the user's changes and files through missing mice, failing disks, damaged
// files, unplugging and exit requests with a dialog open.
#include <sys/stat.h>

#include "ProgramFixture.h"
#include "app/CAttentionDlg.h"
#include "app/FileNotices.h"
#include "settings/SettingsStore.h"
#include "ui/CStaticText.h"

namespace vexmo::test {
namespace {

namespace fs = std::filesystem;
using platform::test::TestWindow;

constexpr QPoint k500Hz{846 + 131 + 36, 67 + 196 + 25 + 92 + 36};
constexpr QPoint k250Hz{846 + 59 + 36, 67 + 196 + 25 + 92 + 36};
constexpr QPoint kFirstDpiValue{883 + 3, 75 + 100};

class NothingLost : public ProgramFixture {
protected:
    void click(QPoint p) { host().clickDesign(p.x(), p.y()); }
    bool profileHas(const std::string& line) {
        return readBytes(file("default0.psf")).find(utf16le(line)) != std::string::npos;
    }
    // Files in the config folder whose names start with prefix.
    std::vector<std::string> filesStartingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir.dir() + "config")) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) == 0) found.push_back(name);
        }
        return found;
    }
    const CAttentionDlg* fileMessage() const { return window->fileNotices().message(); }
    // The ways the program ends: an exit request (SIGTERM, the tray) and the last unplug.
    std::vector<std::pair<const char*, std::function<void()>>> endings() {
        return {{"exit request", [this] { window->post(msg::kCommand, msg::kExit, 0); }},
                {"unplugging", [this] {
                     mouse.unplug(0x5B2E);
                     mouse.unplug(0x5B2F);
                 }}};
    }
};

TEST_F(NothingLost, ChangeMadeWithoutAMouseIsSaved) {
    mouse.unplug(0x5B2E);
    mouse.unplug(0x5B2F);
    start();
    services.advance(3000);
    click(k500Hz);
    EXPECT_EQ(profile().pollingRateValue[0], 2);
    services.advance(11000);
    EXPECT_TRUE(profileHas("PollingRateValue=020000"));
    EXPECT_FALSE(window->savePending());
    // The change still waits for the mouse.
    EXPECT_TRUE(window->session().uploader().isPending(kUploadPerformance));
}

TEST_F(NothingLost, FailedSaveIsToldOnceKeptAndWrittenWhenPossible) {
    start();
    click(k500Hz);
    // The config folder disappears: nothing can be written there.
    const std::string config = dir.dir() + "config";
    const std::string away = dir.dir() + "away";
    fs::rename(config, away);
    services.advance(11000);
    EXPECT_TRUE(window->savePending());
    ASSERT_NE(fileMessage(), nullptr);
    EXPECT_EQ(windowsNamed("CAttentionDlg"), 1u);
    const CAttentionDlg* first = fileMessage();
    services.advance(11000);  // still failing: no second message
    EXPECT_EQ(fileMessage(), first);
    EXPECT_TRUE(window->savePending());

    fs::rename(away, config);
    services.advance(11000);
    EXPECT_FALSE(window->savePending());
    EXPECT_TRUE(profileHas("PollingRateValue=020000"));

    // A save that fails at exit (SIGTERM, tray) is told on the terminal.
    click(k250Hz);
    services.advance(2000);
    ASSERT_TRUE(window->savePending());
    fs::rename(config, away);
    ::testing::internal::CaptureStderr();
    window->destroy();
    window->Shutdown();
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find("could not be saved"), std::string::npos) << told;
    fs::rename(away, config);
}

// A change is due from the moment it is made: an exit request or the last unplug before its
// upload timer has fired still writes it.
TEST_F(NothingLost, ChangeMadeJustBeforeTheEndIsSaved) {
    for (const auto& [what, end] : endings()) {
        SCOPED_TRACE(what);
        mouse.plug(0x5B2E);
        mouse.plug(0x5B2F);
        fs::remove_all(dir.dir() + "config");
        start();
        services.advance(11000);  // the start's upload and its save are done
        ASSERT_FALSE(window->savePending());
        services.onModal("CVexmoDlg", [&](TestWindow&) {
            click(k500Hz);
            EXPECT_TRUE(window->savePending());
            end();
        });
        EXPECT_EQ(host().runModal(), 1);
        stop();
        EXPECT_TRUE(profileHas("PollingRateValue=020000"));
    }
}

// The deferred save comes ten seconds after the first change that is not yet saved, however many
// changes follow it: a steady stream of changes is saved all the same.
TEST_F(NothingLost, SteadyChangesAreSavedTenSecondsAfterTheFirst) {
    start();
    services.advance(11000);
    const int64_t first = services.nowMs();
    for (int n = 0; n < 10; ++n) {
        click(n % 2 == 0 ? k500Hz : k250Hz);
        services.advance(999);  // each change is uploaded before the next
        EXPECT_FALSE(profileHas("PollingRateValue=02")) << n;
    }
    services.advance(first + 10000 - services.nowMs());
    EXPECT_TRUE(profileHas("PollingRateValue=010000"));  // the last change, 250 Hz
    click(k500Hz);
    services.advance(9999);
    EXPECT_FALSE(profileHas("PollingRateValue=020000"));
    services.advance(1);
    EXPECT_TRUE(profileHas("PollingRateValue=020000"));
}

// A profile path in the settings that names another file of the program is replaced by the slot's
// own before anything is written, and the user is told.
TEST_F(NothingLost, ProfilePathNamingTheSettingsFileIsReplacedAndTold) {
    start();
    services.advance(11000);
    stop();
    std::string text = readBytes(file("config.ini"));
    const std::string own = utf16le(file("default2.psf"));
    text.replace(text.find(own), own.size(), utf16le(file("config.ini")));
    writeBytes(file("config.ini"), text);

    start();
    click(k500Hz);
    services.advance(11000);
    SettingsStore settings;
    EXPECT_TRUE(settings.ReadFile(file("config.ini")));
    EXPECT_EQ(settings.ProfileSlotPath(2), file("default2.psf"));
    ASSERT_NE(fileMessage(), nullptr);
    const auto* message =
        static_cast<const ui::CStaticText*>(fileMessage()->FindControl(CAttentionDlg::kMessageId));
    EXPECT_EQ(message->label(), window->model().language.text(FileNotices::kTextPathReplaced));
}

TEST_F(NothingLost, DamagedSettingsAreSetAsideAndToldOnce) {
    writeBytes(file("config.ini"), markedUtf16("[Setting]\nSensor=0x3325\nPreST=0xCCDA\n"));
    writeBytes(file("default0.psf"), "not a profile");
    start();
    services.advance(1000);  // the message follows the window
    ASSERT_EQ(filesStartingWith("config.ini.damaged-").size(), 1u);
    ASSERT_EQ(filesStartingWith("default0.psf.damaged-").size(), 1u);
    EXPECT_EQ(readBytes(file(filesStartingWith("default0.psf.damaged-")[0])), "not a profile");
    ASSERT_NE(fileMessage(), nullptr);
    EXPECT_EQ(windowsNamed("CAttentionDlg"), 1u);
}

TEST_F(NothingLost, StartRemovesStaleTemporariesAndRewritesNothingUnchanged) {
    start();
    services.advance(11000);
    stop();
    writeBytes(file(".vexmo-save-Ab12Cd"), "left by a kill");
    // The user's own files, named like the program's files and six more characters.
    const char* usersFiles[] = {"notes.txt", "default0.psf.backup", "config.ini.before",
                                "notes.txt.backup", "MacroLibraryFile.mlf.copy01"};
    for (const char* name : usersFiles)
        writeBytes(file(name), "the user's");
    std::map<std::string, ino_t> inodes;
    for (const char* name : {"config.ini", "default0.psf", "default1.psf", "default2.psf",
                             "default3.psf", "default4.psf"}) {
        struct stat st {};
        ASSERT_EQ(stat(file(name).c_str(), &st), 0) << name;
        inodes[name] = st.st_ino;
    }

    start();
    services.advance(11000);
    EXPECT_FALSE(fs::exists(file(".vexmo-save-Ab12Cd")));
    for (const char* name : usersFiles)
        EXPECT_EQ(readBytes(file(name)), "the user's") << name;
    for (const auto& [name, inode] : inodes) {
        struct stat st {};
        ASSERT_EQ(stat(file(name).c_str(), &st), 0) << name;
        EXPECT_EQ(st.st_ino, inode) << name << " was written again";
    }
}

// Every modal window ends with the program: on an exit request (SIGTERM, tray) and when the
// last product goes away.
TEST_F(NothingLost, ModalDialogEndsWithTheProgram) {
    for (const auto& [what, end] : endings()) {
        SCOPED_TRACE(what);
        mouse.plug(0x5B2E);
        mouse.plug(0x5B2F);
        start();
        services.advance(1000);
        click(k500Hz);
        services.advance(1000);  // uploaded; its save waits
        services.onModal("CVexmoDlg", [&](TestWindow& w) {
            w.clickDesign(kFirstDpiValue.x(), kFirstDpiValue.y());
        });
        bool dialogRan = false;
        services.onModal("CDPIValueSettingDlg", [&](TestWindow&) {
            dialogRan = true;
            end();
        });
        services.setModalTimeLimit(60000);
        EXPECT_EQ(host().runModal(), 1);
        EXPECT_TRUE(dialogRan);
        EXPECT_EQ(windowsNamed("CDPIValueSettingDlg"), 0u);
        stop();
        EXPECT_TRUE(profileHas("PollingRateValue=020000"));
    }
}

}  // namespace
}  // namespace vexmo::test

// Kills a process that saves in a loop at random moments: every file must afterwards hold the
// old or the new version byte for byte, and the next start clears what the kills left behind.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <random>

#include "SettingsFixture.h"
#include "base/CStdioFileEx.h"
#include "settings/ProfileFile.h"

namespace vexmo {
namespace {

using namespace vexmo::test;

// Each round forks a saver, kills it at a random moment and checks every file, so the test makes
// this many kills and checks six files after each one.
constexpr int kKills = 100;

class CrashInjection : public ConfigFixture {
protected:
    // A model on this data folder whose files differ from version to version.
    ConfigModel version(int n) {
        // Version n differs from others in its slot tab, in the value filled into each profile's
        // xySetting (10 + n) and in each profile name, so every saved file of version 1 differs
        // from the same file of version 2.
        ConfigModel v;
        v.dataDirectory = tmp.dir();
        v.language = model.language;
        v.settings.ResetToDefaults(tmp.dir());
        v.currentSlotTab = n;
        for (int slot = 0; slot < 5; ++slot) {
            ResetProfile(v.profiles[slot], slot, v.language, 0x3325);
            v.profiles[slot].xySetting.fill(static_cast<uint16_t>(10 + n));
            v.profiles[slot].setValue(kProfileName, u"Version " + formatDec(n));
        }
        return v;
    }
    static void save(ConfigModel& v) {
        // One save writes the current profile index and then all five profiles, which touches
        // config.ini and the five profile files that files() lists.
        v.SaveCurrentProfileIndex();
        v.SaveAllProfiles();
    }
    // The order here is the order of contents(), so index i in the byte lists always names the
    // same file.
    std::vector<std::string> files() const {
        return {config("config.ini"), profileFile(0), profileFile(1),
                profileFile(2),       profileFile(3), profileFile(4)};
    }
    std::vector<std::string> contents() const {
        std::vector<std::string> bytes;
        for (const std::string& f : files())
            bytes.push_back(readBytes(f));
        return bytes;
    }
};

TEST_F(CrashInjection, KilledSavesLeaveTheOldOrTheNewVersionOfEveryFile) {
    ConfigModel old = version(1);
    ConfigModel fresh = version(2);
    // The new version is saved first only to capture its bytes; saving the old one afterwards both
    // captures its bytes and leaves it on disk before the first kill.
    save(fresh);
    const auto newBytes = contents();
    save(old);
    const auto oldBytes = contents();
    // If any file were the same in both versions, its check below could never catch a bad write,
    // so the test stops at once.
    for (size_t i = 0; i < oldBytes.size(); ++i)
        ASSERT_NE(oldBytes[i], newBytes[i]) << files()[i];

    std::random_device entropy;
    // The seed comes from the system and is printed in the summary, so a failing sequence of
    // pauses can be replayed with the same seed.
    const unsigned start = entropy();
    std::mt19937 random(start);
    std::uniform_int_distribution<int> pauseUs(0, 30000);
    int broken = 0;
    int checked = 0;
    int leftBehind = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child saves the two versions in turn forever and never returns to the test; only the
        // SIGKILL below ends it.
        if (child == 0) {
            for (;;) {
                save(fresh);
                save(old);
            }
        }
        // A pause of 0 to 30000 microseconds lands the kill at a different point of the save cycle
        // each round.
        usleep(static_cast<useconds_t>(pauseUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The child must be reaped here and must have died of the signal, not exited, or the files
        // were not cut off mid-save.
        ASSERT_TRUE(WIFSIGNALED(status));
        const auto now = contents();
        for (size_t i = 0; i < now.size(); ++i) {
            ++checked;
            // A file that is neither exact byte string was torn or mixed by the kill, and that is
            // counted as broken.
            if (now[i] != oldBytes[i] && now[i] != newBytes[i]) {
                ++broken;
                ADD_FAILURE() << files()[i] << " is neither version after kill " << kill;
            }
        }
        // This does the clean-up that the next start would do, and counts what was removed;
        // without it, the folder check at the end would see leftover temporaries.
        leftBehind += CStdioFileEx::RemoveStaleTemporaries(config(""));
    }
    std::printf(
        "crash injection (random start %u): %d kills, %d files checked, %d broken, %d temporary "
        "files left behind and removed at the next start\n",
        start, kKills, checked, broken, leftBehind);
    EXPECT_EQ(broken, 0);
    // Only the six files remain.
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(config("")))
        ++entries;
    EXPECT_EQ(entries, files().size());
}

}  // namespace
}  // namespace vexmo

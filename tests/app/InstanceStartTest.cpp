// A later start of the program on the test backend's virtual clock: a running window is asked to
// show itself; a vexmoctl holding the lock while it applies a command is waited for, and the user
// is told when that takes long; a holder that never answers is named instead of the program
// leaving in silence.
#include <gtest/gtest.h>

#include <optional>

#include "app/CVexmoApp.h"
#include "platform/InstancePaths.h"
#include "platform/test/TestServices.h"

namespace vexmo::test {
namespace {

constexpr const char* kData = "/data/";
constexpr const char* kLockFolder = "/data/config";

TEST(InstanceStart, ALaterStartWaitsForVexmoctlAndNamesAHolderThatDoesNotAnswer) {
    struct Case {
        const char* what;
        std::optional<std::string> holder;  // its program, none for a free lock
        bool answers;
        int64_t releasedAt;  // virtual ms; -1 for never
        bool starts;         // this start gets the lock
        int status;          // otherwise its exit status
        std::vector<std::string> told;
        int64_t waitedAtLeast;
    };
    const Case cases[] = {
        {"a free lock", std::nullopt, false, -1, true, 0, {}, 0},
        {"a window that answers", "vexmo", true, -1, false, 0, {}, 0},
        {"a window that does not answer",
         "vexmo",
         false,
         -1,
         false,
         1,
         {"Vexmo already runs (process 1000) but does not answer; if it hangs, end it with: "
          "kill 1000"},
         CVexmoApp::kActivationWaitMs},
        {"vexmoctl for a moment", "vexmoctl", false, 1000, true, 0, {}, 1000},
        {"vexmoctl for five seconds",
         "vexmoctl",
         false,
         5000,
         true,
         0,
         {"waiting for vexmoctl (process 1000) to finish"},
         5000},
        {"vexmoctl that never ends",
         "vexmoctl",
         false,
         -1,
         false,
         1,
         {"waiting for vexmoctl (process 1000) to finish",
          "vexmoctl (process 1000) still holds the lock of this data folder; Vexmo does not "
          "start"},
         CVexmoApp::kToolWaitMs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::test::TestServices services;
        std::unique_ptr<platform::InstanceLock> holder;
        int activations = 0;
        if (c.holder) {
            holder = services.claimInstanceAs(platform::kInstanceLockName, kLockFolder, *c.holder);
            if (c.answers) holder->onActivationRequest([&] { ++activations; });
            if (c.releasedAt >= 0) services.elsewhereAt(c.releasedAt, [&] { holder.reset(); });
        }
        int status = -1;
        std::vector<std::string> told;
        const auto lock = CVexmoApp::ClaimInstance(
            kData, &status, [&](const std::string& line) { told.push_back(line); });
        EXPECT_EQ(lock != nullptr, c.starts);
        if (lock) {
            EXPECT_TRUE(lock->isFirst());
        } else {
            EXPECT_EQ(status, c.status);
        }
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(activations, c.answers ? 1 : 0);
        EXPECT_GE(services.nowMs(), c.waitedAtLeast);
        EXPECT_LT(services.nowMs(), c.waitedAtLeast + 500);
    }
}

}  // namespace
}  // namespace vexmo::test

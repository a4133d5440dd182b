/*
 * Tests the DPI level rules against fixed tables of before and after values. They cover switching
 * a level on or off in an eight-bit mask, activating a level by its position among the enabled
 * ones, snapping a typed resolution to the step table, and the values a page write stores. In
 * every case the result, the mask and the stored position are checked together.
 */
#include "performance/DpiLevelRules.h"

#include <gtest/gtest.h>

namespace vexmo {
namespace {

// Bit n of the flags is level n, and the position counts only enabled levels. For example, with
// flags 0x0F and position 2, the active level is 2. Turning it off gives 0x0B, and the active
// level becomes level 1 at position 1. Turning on level 0 under flags 0x0C shifts the active level
// 2 from position 0 to position 1.
TEST(DpiLevelRules, SwitchingKeepsTheActiveLevelAndTheLastLevelOn) {
    struct Case {
        const char* what;
        uint8_t flags;
        uint8_t position;
        int level;
        bool on;
        DpiSwitchOutcome outcome;
        uint8_t flagsAfter;
        uint8_t positionAfter;
    };
    // Switching off the only enabled level is refused and reported as LastLevelKept. Level 8 is
    // outside the eight bits and changes nothing.
    const Case cases[] = {
        {"off below the active", 0x0F, 2, 0, false, DpiSwitchOutcome::Changed, 0x0E, 1},
        {"off the active moves back", 0x0F, 2, 2, false, DpiSwitchOutcome::Changed, 0x0B, 1},
        {"off above the active", 0x0F, 1, 3, false, DpiSwitchOutcome::Changed, 0x07, 1},
        {"on below the active", 0x0C, 0, 0, true, DpiSwitchOutcome::Changed, 0x0D, 1},
        {"on above the active", 0x03, 1, 5, true, DpiSwitchOutcome::Changed, 0x23, 1},
        {"the last one stays", 0x10, 0, 4, false, DpiSwitchOutcome::LastLevelKept, 0x10, 0},
        {"already on", 0x03, 0, 1, true, DpiSwitchOutcome::Unchanged, 0x03, 0},
        {"already off", 0x03, 0, 7, false, DpiSwitchOutcome::Unchanged, 0x03, 0},
        {"no such level", 0x03, 0, 8, true, DpiSwitchOutcome::Unchanged, 0x03, 0},
    };
    for (const Case& c : cases) {
        ProfileRecord profile;
        profile.dpiOffOnFlag = c.flags;
        profile.currentDpiLevel = c.position;
        EXPECT_EQ(SwitchDpiLevel(profile, c.level, c.on), c.outcome) << c.what;
        EXPECT_EQ(profile.dpiOffOnFlag, c.flagsAfter) << c.what;
        EXPECT_EQ(profile.currentDpiLevel, c.positionAfter) << c.what;
    }
}

TEST(DpiLevelRules, ActivatingALevelStoresItsPositionAmongTheEnabledOnes) {
    ProfileRecord profile;
    // Level 3 comes third among the enabled levels 1, 2 and 3, so its stored position is 2.
    // LevelOfPosition maps that position back to 3.
    profile.dpiOffOnFlag = 0x3E;  // levels 1 to 5
    EXPECT_TRUE(ActivateDpiLevel(profile, 3));
    EXPECT_EQ(profile.currentDpiLevel, 2);
    EXPECT_EQ(DpiStepTable::LevelOfPosition(profile.dpiOffOnFlag, profile.currentDpiLevel), 3);
    EXPECT_FALSE(ActivateDpiLevel(profile, 0));  // switched off
    EXPECT_FALSE(ActivateDpiLevel(profile, 8));
    // Failed activations leave the stored position as it was.
    EXPECT_EQ(profile.currentDpiLevel, 2);
}

TEST(DpiLevelRules, ATypedResolutionSnapsToTheFirstStepAtOrAboveIt) {
    DpiStepTable steps;
    ASSERT_TRUE(steps.Build(0x3325));  // 200 to 5000 by 100, 5500, 6000, 6400, 7000 to 10000
    // Each dpi maps to the first step at or above it. For example, 201 maps to step 1 (300), 1100
    // maps to 9 (200 + 9 × 100), 5001 maps to 49 (5500) and 6300 maps to 51 (6400). Anything above
    // 10000 clamps to the last step, 58.
    const std::pair<long, int> cases[] = {{0, 0},     {200, 0},   {201, 1},    {1100, 9},
                                          {5001, 49}, {6300, 51}, {10000, 58}, {20000, 58}};
    for (auto [dpi, step] : cases)
        EXPECT_EQ(StepForResolution(steps, steps.count(), dpi), step) << dpi;
    // A count of zero gives -1, whatever the resolution.
    EXPECT_EQ(StepForResolution(steps, 0, 800), -1);
}

TEST(DpiLevelRules, PageWriteConversions) {
    ProfileRecord profile;
    profile.setNumber(kKeyDebounce, 13);
    profile.setNumber(kMotionWakeup, 2);
    profile.setNumber(kMoveLightingOnOffMode, 1);
    profile.setNumber(kLiftDetectionHeight, 7);
    profile.setNumber(kPowerDownTime, 60);
    profile.setValue(kXDpi, u"9");
    // The expected values after the call are pinned below: debounce 13 becomes 12, wakeup 2
    // becomes 0, lift height 7 becomes 2, power-down time 60 becomes 10, X dpi "9" becomes "6",
    // and the lighting mode stays 1.
    NormaliseAsPageWrite(profile);
    EXPECT_EQ(profile.value(kKeyDebounce), u"12");
    EXPECT_EQ(profile.value(kMotionWakeup), u"0");
    EXPECT_EQ(profile.value(kMoveLightingOnOffMode), u"1");
    EXPECT_EQ(profile.value(kLiftDetectionHeight), u"2");
    EXPECT_EQ(profile.value(kPowerDownTime), u"10");
    EXPECT_EQ(profile.value(kXDpi), u"6");
}

}  // namespace
}  // namespace vexmo

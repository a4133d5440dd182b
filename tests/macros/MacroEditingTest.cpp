// The manager's window-free action edits: a clicked mouse button, a typed delay, and deleting an
// action with its device step.
#include "macros/MacroEditing.h"

#include <gtest/gtest.h>

#include <vector>

#include "macros/MacroDeviceForm.h"

namespace vexmo {
namespace {

// Returns only the first actionNum actions. Entries beyond that are unused capacity and are left
// out of comparisons.
std::vector<MacroAction> Used(const MacroRecord& macro) {
    return {macro.actions.begin(), macro.actions.begin() + macro.actionNum};
}

// Shows a click as three actions: the press, a 0x32 (50 ms) delay, and the release with 0x80 in
// its second byte. The click yields the two device steps listed.
TEST(MacroEditing, AClickIsPressFiftyMillisecondsAndReleaseAtThePosition) {
    MacroRecord macro;
    ASSERT_EQ(InsertButtonClick(macro, 0, 0xE0), InsertOutcome::Done);
    EXPECT_EQ(Used(macro),
              (std::vector<MacroAction>{{0xE0, 0, 0, 0}, {3, 0, 0, 0x32}, {0xE0, 0x80, 0, 0}}));
    EXPECT_EQ(macro.commandActionNum, 2);
    EXPECT_EQ(DeviceSteps(macro),
              (std::vector<DeviceStep>{{0x10, 0x32, 0x01}, {0x90, 0x00, 0x01}}));
    // A right click between the press and the delay of the left one; past the end appends.
    ASSERT_EQ(InsertButtonClick(macro, 1, 0xE1), InsertOutcome::Done);
    ASSERT_EQ(InsertButtonClick(macro, 500, 0xE2), InsertOutcome::Done);
    std::vector<uint8_t> codes;
    for (const MacroAction& a : Used(macro))
        codes.push_back(a.code);
    EXPECT_EQ(codes, (std::vector<uint8_t>{0xE0, 0xE1, 3, 0xE1, 3, 0xE0, 0xE2, 3, 0xE2}));
    EXPECT_EQ(macro.commandActionNum, 6);
}

// A click needs two steps. From 49 that makes 51, so it is refused and no action is added, while
// 48 + 2 = 50 is allowed. 198 actions plus the click's three would be 201, so the record must stay
// identical.
TEST(MacroEditing, AClickPastFiftyStepsOrTwoHundredActionsChangesNothing) {
    MacroRecord steps49;
    steps49.commandActionNum = 49;
    EXPECT_EQ(InsertButtonClick(steps49, 0, 0xE0), InsertOutcome::TooManySteps);
    EXPECT_EQ(steps49.actionNum, 0u);
    MacroRecord steps48;
    steps48.commandActionNum = 48;
    EXPECT_EQ(InsertButtonClick(steps48, 0, 0xE0), InsertOutcome::Done);
    EXPECT_EQ(steps48.commandActionNum, 50);

    MacroRecord crowded;
    for (size_t i = 0; i < 198; ++i)
        crowded.InsertAction(i, MacroAction::delay(1));
    const MacroRecord before = crowded;
    EXPECT_EQ(InsertButtonClick(crowded, 0, 0xE0), InsertOutcome::NoRoom);
    EXPECT_EQ(crowded, before);
}

TEST(MacroEditing, TypedDelays) {
    struct Case {
        const char16_t* typed;
        MacroAction delay;
    };
    // The delay's milliseconds sit big-endian in the last three bytes: 70000 = 0x011170 and
    // 15300000 = 0xE975A0. Reading stops at the first non-digit ("12a" gives 12). Empty or
    // negative text gives 0, and anything above 15300000, even past 64 bits, is limited to it.
    const Case cases[] = {
        {u"20000000", {3, 0xE9, 0x75, 0xA0}},  // limited to 15300000
        {u"15300000", {3, 0xE9, 0x75, 0xA0}},
        {u"0", {3, 0, 0, 0}},
        {u"12a", {3, 0, 0, 12}},
        {u"", {3, 0, 0, 0}},
        {u"-5", {3, 0, 0, 0}},
        {u"70000", {3, 0x01, 0x11, 0x70}},
        {u"99999999999999999999999", {3, 0xE9, 0x75, 0xA0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DelayFromText(c.typed), c.delay) << toUtf8(c.typed);
}

// Deleting the delay leaves the step count at 2, and deleting the press takes one step. Index 1 is
// past the one remaining action, so that delete fails and changes nothing.
TEST(MacroEditing, DeletingAKeyTakesItsStepAndADelayNone) {
    MacroRecord macro;
    macro.InsertAction(0, MacroAction::key(0x41, false));
    macro.InsertAction(1, MacroAction::delay(30));
    macro.InsertAction(2, MacroAction::key(0x41, true));
    macro.commandActionNum = 2;
    ASSERT_TRUE(DeleteActionAndStep(macro, 1));
    EXPECT_EQ(macro.commandActionNum, 2);
    ASSERT_TRUE(DeleteActionAndStep(macro, 0));
    EXPECT_EQ(macro.commandActionNum, 1);
    EXPECT_EQ(Used(macro), std::vector<MacroAction>{MacroAction::key(0x41, true)});
    EXPECT_FALSE(DeleteActionAndStep(macro, 1));
    EXPECT_EQ(macro.commandActionNum, 1);
}

}  // namespace
}  // namespace vexmo

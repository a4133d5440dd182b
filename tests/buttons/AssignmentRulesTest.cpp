/*
 * Tests how storing a function in a button slot, and the left-click rule applied after it, change
 * a profile. The fixture gives every language text n the value "tn" and resets the profile; its
 * assign helper stores through StoreAssignment, expects success, and returns what EnsureLeftClick
 * then decides, the two steps the assignment paths take in that order.
 */
#include "buttons/AssignmentRules.h"

#include <gtest/gtest.h>

#include "base/LanguageTable.h"
#include "base/UserText.h"
#include "buttons/ButtonCatalogue.h"

namespace vexmo {
namespace {

class AssignmentRules : public ::testing::Test {
protected:
    void SetUp() override {
        for (int n = 0; n < LanguageTable::kSize; ++n)
            language.set(n, u"t" + formatDec(n));
        ResetProfile(profile, 0, language, 0x3325);
    }

    // What the assignment paths do: store, then apply the left-click rule.
    LeftClickOutcome assign(int slot, const ButtonFunction& function,
                            const MacroRecord* macro = nullptr) {
        EXPECT_TRUE(StoreAssignment(profile, slot, function.name, function.code, macro));
        return EnsureLeftClick(profile, slot, language);
    }

    const ButtonFunction kDisabled{u"off", {0x00, 0x00, 0x00}};
    // The left-click code the tests check against; a restored left click has this code and the
    // name t20.
    static constexpr ButtonCode kLeft{0x10, 0x01, 0x00};

    LanguageTable language;
    ProfileRecord profile;
};

TEST_F(AssignmentRules, SlotControlsMapToButtons) {
    // Slot control 2013 + n stores into buttons[n].
    for (int n = 0; n < ProfileRecord::kButtons; ++n) {
        ASSERT_TRUE(
            StoreAssignment(profile, 2013 + n, u"b" + formatDec(n), {0x40, 0x02, 0x00}, nullptr));
        EXPECT_EQ(profile.buttons[n].name, u"b" + formatDec(n));
        EXPECT_EQ(profile.buttons[n].code, (ButtonCode{0x40, 0x02, 0x00}));
    }
    const ProfileRecord before = profile;
    // Controls just below and just above the range are refused, and the comparison with the saved
    // copy shows the profile untouched.
    EXPECT_FALSE(StoreAssignment(profile, 2012, u"x", kLeft, nullptr));
    EXPECT_FALSE(StoreAssignment(profile, 2019, u"x", kLeft, nullptr));
    EXPECT_EQ(profile, before);
}

// A caption reaches the button slot and the profile file: whatever a language file, a key name or
// a macro's name hands in is cleaned as every name is.
TEST_F(AssignmentRules, CaptionsAreStoredCleaned) {
    // The escape character turns into a space that is then trimmed along with the line end, and
    // 400 characters are cut to kMaxNameLength.
    const std::pair<Text, Text> cases[] = {
        {u"Ctrl+\nA", u"Ctrl+ A"},
        {u"\x1B[2JMacro:Burst\r\n", u"[2JMacro:Burst"},
        {u"Fire\u2028key\tnow", u"Fire key now"},
        {Text(400, u'x'), Text(kMaxNameLength, u'x')},
    };
    for (const auto& [given, stored] : cases) {
        ASSERT_TRUE(StoreAssignment(profile, 2014, given, {0x40, 0x02, 0x00}, nullptr));
        EXPECT_EQ(profile.buttons[1].name, stored);
    }
}

TEST_F(AssignmentRules, AMacroSourceIsCopiedWithItsKeyIndex) {
    MacroRecord macro;
    macro.name = u"M";
    macro.macroKeyIndex = 12;
    macro.loopType = 4;
    macro.InsertAction(0, MacroAction::key(0x41, false));
    macro.InsertAction(1, MacroAction::key(0x41, true));
    macro.commandActionNum = 2;
    const ButtonFunction function = MacroFunction(language, macro.name);
    EXPECT_EQ(assign(2014, function, &macro), LeftClickOutcome::UploadButtons);
    const ButtonAssignment& button = profile.buttons[1];
    // The caption is text 190 followed by the macro's name, and the whole macro, actions included,
    // is copied into the slot.
    EXPECT_EQ(button.name, u"t190M");
    EXPECT_EQ(button.code, (ButtonCode{0x90, 0x00, 0x00}));
    EXPECT_EQ(button.macroKeyIndex, 12u);
    EXPECT_EQ(button.macro, macro);

    // Replaced by a mouse button: the old key index stays, the copy loses its actions.
    EXPECT_EQ(assign(2014, {u"t21", {0x10, 0x02, 0x00}}), LeftClickOutcome::UploadButtons);
    // button refers to the slot itself, so it shows the state after the second assign.
    EXPECT_EQ(button.macroKeyIndex, 12u);
    EXPECT_EQ(button.macro.actionNum, 0u);
}

TEST_F(AssignmentRules, TheOnlyLeftClickCannotBeReplaced) {
    // Disabling buttons[0], the profile's only left click, is undone: EnsureLeftClick puts the
    // left click back.
    EXPECT_EQ(assign(2013, kDisabled), LeftClickOutcome::LeftClickRestored);
    EXPECT_EQ(profile.buttons[0].name, u"t20");
    EXPECT_EQ(profile.buttons[0].code, kLeft);
}

TEST_F(AssignmentRules, ASecondLeftClickLetsEitherButtonChangeButNotBoth) {
    // A byte 2 of 0x7F still counts as a left click, so buttons[0] may be disabled next.
    EXPECT_EQ(assign(2015, {u"t20", {0x10, 0x01, 0x7F}}), LeftClickOutcome::UploadButtons);
    EXPECT_EQ(assign(2013, kDisabled), LeftClickOutcome::UploadButtons);  // byte 2 is not looked at
    EXPECT_EQ(profile.buttons[0].code, kDisabled.code);
    // Now buttons[2] holds the last left click, so disabling it restores kLeft there, with byte 2
    // zero, while buttons[0] stays disabled.
    EXPECT_EQ(assign(2015, kDisabled), LeftClickOutcome::LeftClickRestored);
    EXPECT_EQ(profile.buttons[2].name, u"t20");
    EXPECT_EQ(profile.buttons[2].code, kLeft);
    EXPECT_EQ(profile.buttons[0].code, kDisabled.code);
}

TEST_F(AssignmentRules, OtherMouseButtonsDoNotCountAsLeftClick) {
    for (int n = 1; n < ProfileRecord::kButtons; ++n) {
        // A second byte of 0x03 does not count as left click even though it contains the 0x01 bit;
        // the results of these stores are not checked.
        StoreAssignment(profile, 2013 + n, u"left-ish", {0x10, 0x03, 0x00}, nullptr);
    }
    EXPECT_EQ(assign(2013, {u"right", {0x10, 0x02, 0x00}}), LeftClickOutcome::LeftClickRestored);
    EXPECT_EQ(profile.buttons[0].code, kLeft);
}

}  // namespace
}  // namespace vexmo

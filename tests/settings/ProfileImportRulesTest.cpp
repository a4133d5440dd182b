/*
 * Tests ApplyProfileRules, which checks an imported profile against the window's rules, repairs
 * what breaks them and returns one ProfileCorrection per repair. The fixture builds a DPI step
 * table for sensor 0x3325 and a macro library holding one macro, and sets language text 34. It
 * then resets a factory profile; apply hands the table, the language and the library to the rules.
 * Each case breaks a rule, checks the rule list and the repaired values, and applies the rules
 * again to see the result pass unchanged. Further tests cover differences of form only and the
 * notice text for each rule.
 */
#include "settings/ProfileImportRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "SettingsFixture.h"
#include "macros/MacroLibrary.h"
#include "performance/DpiStepTable.h"
#include "settings/ProfileRecord.h"

namespace vexmo {
namespace {

using Rule = ProfileCorrection::Rule;
using vexmo::test::testLanguage;

class ProfileImportRules : public ::testing::Test {
protected:
    void SetUp() override {
        // 59 steps make 58 the highest step index. That is the value an out-of-range step is
        // clamped to, and the highest one the window sets.
        steps.Build(0x3325);  // 59 steps
        MacroLocation at;
        // AddMacro must return 0 and fill in at. burstKey is then read back from the library, so
        // buttons can name a macro the library really holds.
        ASSERT_EQ(library.AddMacro(u"Burst", at), 0);
        burstKey = library.ItemAt(at)->macro->macroKeyIndex;
        // Text 34 becomes the name of a button whose function is removed, as "macro the library
        // lacks" checks.
        language.set(34, u"Disabled");
        ResetProfile(factory, 0, language, 0x3325);
    }
    std::vector<ProfileCorrection> apply(ProfileRecord& record) {
        return ApplyProfileRules(record, {steps, language, &library});
    }
    // Keeps only the rule of each correction, in order, so expectations compare both the count and
    // the order.
    static std::vector<Rule> rules(const std::vector<ProfileCorrection>& corrections) {
        std::vector<Rule> out;
        for (const ProfileCorrection& c : corrections)
            out.push_back(c.rule);
        return out;
    }

    LanguageTable language = testLanguage();
    DpiStepTable steps;
    MacroLibrary library;
    uint32_t burstKey = 0;
    ProfileRecord factory;
};

// What the window sets passes untouched, and with it a second left click, a fire key, a shortcut
// of modifiers only, a macro button with the loop settings the upload puts in its code, the
// debounce's highest value, the "Hz" names the mouse's reports store.
TEST_F(ProfileImportRules, WhatTheWindowSetsPassesUnchanged) {
    ProfileRecord record = factory;
    EXPECT_TRUE(apply(record).empty());
    EXPECT_EQ(record, factory);

    record.buttons[1].code = {0x10, 0x01, 0x00};
    record.buttons[2].code = {0x30, 200, 0};
    record.buttons[3].code = {0x70, 0x0F, 0x00};
    record.buttons[4].code = {0x90, 0x21, 5};
    record.buttons[4].macroKeyIndex = burstKey;
    record.buttons[5].code = {0x80, 0x92, 0x01};
    record.setNumber(kKeyDebounce, 62);
    record.setNumber(kPowerDownTime, 3);
    // One level is on and the active position is 0, the first of the levels that are on.
    record.dpiOffOnFlag = 0x80;
    record.currentDpiLevel = 0;
    record.xySetting[7] = 58;
    record.pollingRateValue = {0, 0, 0};
    // This name spelling passes as it is, so the record still equals before.
    record.pollingRateName = u"125Hz";
    const ProfileRecord before = record;
    EXPECT_TRUE(apply(record).empty());
    EXPECT_EQ(record, before);
}

TEST_F(ProfileImportRules, EachBrokenRuleIsCorrectedAndTold) {
    struct Case {
        const char* name;
        std::function<void(ProfileRecord&)> breakIt;
        std::vector<Rule> told;
        std::function<void(const ProfileRecord&)> check;
    };
    // Power-down time is kept within 3..10: -5 becomes 3 and 4294967295 becomes 10. A value that
    // is no number becomes 6.
    const Case cases[] = {
        {"every button disabled",
         [](ProfileRecord& r) {
             // With no left click left, button 0 takes the left-click code and the name "Left
             // click".
             for (auto& b : r.buttons)
                 b.code = {0, 0, 0};
         },
         {Rule::LeftClick},
         [](const ProfileRecord& r) {
             EXPECT_EQ(r.buttons[0].code, (ButtonCode{0x10, 0x01, 0x00}));
             EXPECT_EQ(r.buttons[0].name, u"Left click");
         }},
        {"no DPI level on",
         [](ProfileRecord& r) { r.dpiOffOnFlag = 0; },
         {Rule::DpiLevels},
         [](const ProfileRecord& r) {
             // With no level on, the lowest level is switched on and becomes the active one.
             EXPECT_EQ(r.dpiOffOnFlag, 0x01);
             EXPECT_EQ(r.currentDpiLevel, 0);
         }},
        {"active position past the levels on",
         [](ProfileRecord& r) {
             // 0x06 has two bits set, so the active position can only be 0 or 1, and 5 becomes 1.
             r.dpiOffOnFlag = 0x06;
             r.currentDpiLevel = 5;
         },
         {Rule::DpiLevels},
         [](const ProfileRecord& r) { EXPECT_EQ(r.currentDpiLevel, 1); }},
        {"a step past the sensor's",
         [](ProfileRecord& r) { r.xySetting[2] = 0xFFFF; },
         {Rule::DpiLevels},
         [](const ProfileRecord& r) { EXPECT_EQ(r.xySetting[2], 58); }},
        {"power-down time below",
         [](ProfileRecord& r) { r.setValue(kPowerDownTime, u"-5"); },
         {Rule::SleepTime},
         [](const ProfileRecord& r) { EXPECT_EQ(r.value(kPowerDownTime), u"3"); }},
        {"power-down time far above",
         [](ProfileRecord& r) { r.setValue(kPowerDownTime, u"4294967295"); },
         {Rule::SleepTime},
         [](const ProfileRecord& r) { EXPECT_EQ(r.value(kPowerDownTime), u"10"); }},
        {"power-down time no number",
         [](ProfileRecord& r) { r.setValue(kPowerDownTime, u"soon"); },
         {Rule::SleepTime},
         [](const ProfileRecord& r) { EXPECT_EQ(r.value(kPowerDownTime), u"6"); }},
        {"macro code with loop type 15",
         [this](ProfileRecord& r) {
             // The case's loop type sits in the code's second byte. The repair clears that byte
             // and the third, leaving a plain macro code.
             r.buttons[3].code = {0x90, 0xF1, 0};
             r.buttons[3].macroKeyIndex = burstKey;
         },
         {Rule::Macro},
         [](const ProfileRecord& r) {
             EXPECT_EQ(r.buttons[3].code, (ButtonCode{0x90, 0, 0}));
         }},
        {"macro copy with loop type 255 and count 0",
         [this](ProfileRecord& r) {
             // Each bad loop field is its own correction: 255 becomes 2 and 0 becomes 1.
             r.buttons[3].code = {0x90, 0, 0};
             r.buttons[3].macroKeyIndex = burstKey;
             r.buttons[3].macro.loopType = 255;
             r.buttons[3].macro.loopNum = 0;
         },
         {Rule::Macro, Rule::Macro},
         [](const ProfileRecord& r) {
             EXPECT_EQ(r.buttons[3].macro.loopType, 2);
             EXPECT_EQ(r.buttons[3].macro.loopNum, 1);
         }},
        {"macro of 60 key actions",
         [this](ProfileRecord& r) {
             // 120 actions make 60 steps. The macro is cut to 50 steps and 100 actions, keeping
             // each kept key's delay, and actions[100] is emptied.
             r.buttons[3].code = {0x90, 0, 0};
             r.buttons[3].macroKeyIndex = burstKey;
             MacroRecord& m = r.buttons[3].macro;
             m.actionNum = 120;
             for (uint32_t i = 0; i < m.actionNum; ++i)
                 m.actions[i] = i % 2 ? MacroAction{3, 0, 0, 10} : MacroAction{0x41, 0, 0, 0};
         },
         {Rule::Macro},
         [](const ProfileRecord& r) {
             EXPECT_EQ(r.buttons[3].macro.commandActionNum, 50);
             EXPECT_EQ(r.buttons[3].macro.actionNum, 100u);  // its last delay kept
             EXPECT_EQ(r.buttons[3].macro.actions[100], MacroAction{});
         }},
        {"macro the library lacks",
         [](ProfileRecord& r) {
             // Index 999 names no macro in the library, so the button is disabled and takes text
             // 34 as its name.
             r.buttons[3].code = {0x90, 0, 0};
             r.buttons[3].macroKeyIndex = 999;
         },
         {Rule::Function},
         [](const ProfileRecord& r) {
             EXPECT_EQ(r.buttons[3].code, (ButtonCode{0, 0, 0}));
             EXPECT_EQ(r.buttons[3].name, u"Disabled");
         }},
        {"codes no menu or dialog makes",
         [](ProfileRecord& r) {
             // Each code no menu or dialog makes is disabled, with one Function correction per
             // button, in button order.
             r.buttons[1].code = {0x20, 1, 0};
             r.buttons[2].code = {0x10, 0x03, 0};
             r.buttons[3].code = {0x50, 12, 0};
             r.buttons[4].code = {0x80, 0x01, 0x02};
             r.buttons[5].code = {0x30, 4, 0};
         },
         {Rule::Function, Rule::Function, Rule::Function, Rule::Function, Rule::Function},
         [](const ProfileRecord& r) {
             for (int b = 1; b < 6; ++b)
                 EXPECT_EQ(r.buttons[b].code, (ButtonCode{0, 0, 0})) << b;
         }},
        {"the only left click is a bad code too",
         [](ProfileRecord& r) {
             // All six buttons fail the function check first. Only after that is a left click
             // found missing and put on button 0, so LeftClick comes last.
             for (auto& b : r.buttons)
                 b.code = {0x10, 0x20, 0};
         },
         {Rule::Function, Rule::Function, Rule::Function, Rule::Function, Rule::Function,
          Rule::Function, Rule::LeftClick},
         [](const ProfileRecord& r) {
             EXPECT_EQ(r.buttons[0].code, (ButtonCode{0x10, 0x01, 0x00}));
         }},
        {"switches, lift-off and debounce",
         [](ProfileRecord& r) {
             // Out-of-range values are brought back: 2 becomes 0, -1 becomes 0, 7 becomes 2, 13
             // becomes 12 and 9 becomes 6.
             r.setValue(kMotionWakeup, u"2");
             r.setValue(kMoveLightingOnOffMode, u"-1");
             r.setValue(kLiftDetectionHeight, u"7");
             r.setValue(kKeyDebounce, u"13");
             r.setValue(kXDpi, u"9");
         },
         {Rule::OtherValue, Rule::OtherValue, Rule::OtherValue, Rule::OtherValue, Rule::OtherValue},
         [](const ProfileRecord& r) {
             EXPECT_EQ(r.value(kMotionWakeup), u"0");
             EXPECT_EQ(r.value(kMoveLightingOnOffMode), u"0");
             EXPECT_EQ(r.value(kLiftDetectionHeight), u"2");
             EXPECT_EQ(r.value(kKeyDebounce), u"12");
             EXPECT_EQ(r.value(kXDpi), u"6");
         }},
        {"polling rate index 7",
         [](ProfileRecord& r) {
             // Index 7 becomes 3, and the name is rewritten to match the new rate.
             r.pollingRateValue = {7, 0, 0};
         },
         {Rule::OtherValue},
         [](const ProfileRecord& r) {
             EXPECT_EQ(r.pollingRateValue, (std::array<uint8_t, 3>{3, 0, 0}));
             EXPECT_EQ(r.pollingRateName, u"1000HZ");
         }},
        {"lighting past its positions",
         [](ProfileRecord& r) {
             // Mode 12 becomes 9, speed 200 becomes 2 and colour choice 7 becomes 1: one
             // correction each.
             r.lighting1ModeValue = {12, 0, 0};
             r.lighting1Speed[9] = 200;
             r.lighting1ColorSelected[2][3] = 7;
         },
         {Rule::OtherValue, Rule::OtherValue, Rule::OtherValue},
         [](const ProfileRecord& r) {
             EXPECT_EQ(r.lighting1ModeValue[0], 9);
             EXPECT_EQ(r.lighting1Speed[9], 2);
             EXPECT_EQ(r.lighting1ColorSelected[2][3], 1);
         }},
    };
    // Reapplying after the check must change nothing and report nothing, so a corrected record
    // passes the same rules.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProfileRecord record = factory;
        c.breakIt(record);
        const std::vector<ProfileCorrection> told = apply(record);
        EXPECT_EQ(rules(told), c.told);
        for (const ProfileCorrection& correction : told)
            EXPECT_FALSE(correction.detail.empty());
        c.check(record);
        // What was corrected passes.
        const ProfileRecord corrected = record;
        EXPECT_TRUE(apply(record).empty());
        EXPECT_EQ(record, corrected);
    }
}

// Numbers in another form than the window's ("06", "+7", blanks) keep their value and are
// written as the window writes them, without a word; misspelt keys take their own names back.
TEST_F(ProfileImportRules, OtherFormsOfTheSameValueAreNoCorrection) {
    // " 07" becomes "7", "+1" becomes "1" and the misspelt key is renamed, all without a
    // correction.
    ProfileRecord record = factory;
    record.setValue(kPowerDownTime, u" 07");
    record.setValue(kMotionWakeup, u"+1");
    record.namedValues[kKeyDebounce].key = u"KeyDebonce";
    EXPECT_TRUE(apply(record).empty());
    EXPECT_EQ(record.value(kPowerDownTime), u"7");
    EXPECT_EQ(record.value(kMotionWakeup), u"1");
    EXPECT_EQ(record.namedValues[kKeyDebounce].key, u"KeyDebounce");
    // The polling rate's name follows its rate.
    record.pollingRateValue = {2, 0, 0};
    record.pollingRateName = u"fast";
    EXPECT_TRUE(apply(record).empty());
    EXPECT_EQ(record.pollingRateName, u"500HZ");
}

TEST_F(ProfileImportRules, TheWindowTellsEachRuleWithItsOwnText) {
    LanguageTable language;
    language.setFromBuiltin(BuiltinLanguage::English, false);
    // The number 10 is what the notice puts in place of "%1".
    ProfileCorrection sleep{Rule::SleepTime, "x", 10};
    EXPECT_EQ(CorrectionText(Rule::SleepTime), 416);
    EXPECT_EQ(CorrectionNotice(sleep, language).find(u"%1"), Text::npos);
    EXPECT_NE(CorrectionNotice(sleep, language).find(u"10"), Text::npos);
    std::vector<int> texts;
    // Every rule maps to a text in 412..419 that the English table fills, and no two rules share a
    // text.
    for (Rule rule : {Rule::LeftClick, Rule::DpiLevels, Rule::SleepTime, Rule::Macro,
                      Rule::Function, Rule::OtherValue}) {
        const int text = CorrectionText(rule);
        EXPECT_GE(text, 412);
        EXPECT_LE(text, 419);
        EXPECT_FALSE(language.text(text).empty()) << text;
        EXPECT_EQ(std::count(texts.begin(), texts.end(), text), 0) << text;
        texts.push_back(text);
    }
}

}  // namespace
}  // namespace vexmo

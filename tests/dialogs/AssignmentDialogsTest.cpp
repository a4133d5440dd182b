// The shortcut and fire-key dialogs on their own, opened over a window that records what they
// send: keys captured through the hook, modifiers in fixed order, values checked and corrected,
// warnings, and no result from cancelling.
#include <functional>

#include "DialogFixture.h"
#include "buttons/ButtonCatalogue.h"
#include "buttons/CFireKeyDlg.h"
#include "buttons/CShortcutDlg.h"
#include "buttons/KeyTables.h"
#include "ui/CCheckButton.h"
#include "ui/CStaticText.h"

namespace vexmo::testing {
namespace {

using platform::test::TestWindow;

// The main window's stand-in: keeps the results the dialogs send.
class Parent : public platform::Window {
public:
    // Copies the ButtonFunction that lparam points at into results, but only for ids 1036 and
    // 1063: the shortcut dialog reports with 1036 and the fire-key dialog with 1063, as the tests
    // check. Other messages are ignored and answered with 0.
    intptr_t onMessage(const platform::Message& m) override {
        if (m.id == 1036 || m.id == 1063) {
            results.push_back({m.id, *reinterpret_cast<const ButtonFunction*>(m.lparam)});
        }
        return 0;
    }
    std::vector<std::pair<uint32_t, ButtonFunction>> results;
};

class AssignmentDialogs : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // Text 26 becomes the name in the fire-key result, as the defaults test expects it. The
        // last test empties it and expects nothing to be sent.
        language.set(26, u"Fire key");
        language.set(170, u"Fire Key");
        language.set(180, u"Shortcut");
        // ASSERT here ends the test before any dialog runs if the 400 by 300 parent cannot be
        // created.
        ASSERT_TRUE(parent.create(platform::WindowKind::Dialog, nullptr, {0, 0, 400, 300}));
    }
    void TearDown() override {
        parent.destroy();
        DialogTest::TearDown();
    }

    // Registers the action to run once a modal named CShortcutDlg is up. DoModal then blocks until
    // that action closes the dialog, and its close code is returned. The dialog lives on this
    // stack frame, so the action may hold it by reference.
    int RunShortcut(const std::function<void(TestWindow&, CShortcutDlg&)>& action) {
        CShortcutDlg dialog(language);
        services.onModal("CShortcutDlg", [&](TestWindow& w) { action(w, dialog); });
        return dialog.DoModal(&parent);
    }
    int RunFireKey(const std::function<void(TestWindow&, CFireKeyDlg&)>& action) {
        // Each warning the dialog raises arrives as a text id and is appended to warnings in
        // order, so tests can compare the exact sequence.
        CFireKeyDlg dialog(language, [&](int text) { warnings.push_back(text); });
        services.onModal("CFireKeyDlg", [&](TestWindow& w) { action(w, dialog); });
        return dialog.DoModal(&parent);
    }
    // A key pressed and released, its hook messages handled.
    void Press(TestWindow& w, int vk) {
        w.pressKey(vk);
        // The hook delivers keys as posted messages, so without this the dialog would not yet have
        // seen the key when the test inspects it.
        services.processPosted();
    }
    static Text Shown(const CShortcutDlg& d) {
        // The key-name control is assumed to be a CStaticText; its label is what the user sees as
        // the captured key.
        return static_cast<ui::CStaticText*>(d.FindControl(CShortcutDlg::kKeyNameId))->label();
    }
    // Replaces a field's text by typing.
    static void Type(TestWindow& w, int editId, const Text& text) {
        w.editField(editId)->setFocus();
        w.editField(editId)->selectAll();
        // After selectAll the leading backspace deletes the whole old value, so the field ends up
        // holding exactly text.
        w.typeText(u"\b" + text);
    }

    Parent parent;
    std::vector<int> warnings;
};

// Design coordinates of the buttons and modifier boxes. The fire-key tests click the literal
// points 384,120 as their accepting button and 412,11 as close.
constexpr QPoint kOk{294, 120};
constexpr QPoint kCancel{384, 120};
constexpr QPoint kClose{412, 11};
constexpr QPoint kShift{30, 77};
constexpr QPoint kCtrl{87, 77};
constexpr QPoint kAlt{144, 77};
constexpr QPoint kWin{201, 77};

// The expected codes show the modifier bits: Ctrl 0x01, Shift 0x02, Alt 0x04, Win 0x08. Ctrl and
// Shift make 0x03, and all four make 0x0F whatever the click order.
TEST_F(AssignmentDialogs, ShortcutsTakeTheLastKeyAndTheTickedModifiersInFixedOrder) {
    struct Case {
        const char* what;
        std::vector<QPoint> ticks;  // in the order clicked
        std::vector<int> keys;
        std::optional<ButtonFunction> expected;
    };
    const Case cases[] = {
        {"Ctrl and Shift with A",
         {kShift, kCtrl},
         {0x41},
         ButtonFunction{u"Ctrl+Shift+A", {0x70, 0x03, 0x04}}},
        {"Win without a key", {kWin}, {}, ButtonFunction{u"Win", {0x70, 0x08, 0x00}}},
        {"all four, any order",
         {kWin, kAlt, kShift, kCtrl},
         {0x70},
         ButtonFunction{u"Ctrl+Shift+Alt+Win+F1", {0x70, 0x0F, 0x3A}}},
        {"the last key wins", {}, {0x70, 0x71}, ButtonFunction{u"F2", {0x70, 0x00, 0x3B}}},
        {"modifier keys are no keys",
         {},
         {0x41, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0x5B, 0x5C},
         ButtonFunction{u"A", {0x70, 0x00, 0x04}}},
        {"Enter, Escape and Space are keys",
         {},
         {0x0D, 0x1B, 0x20},
         ButtonFunction{u"Space", {0x70, 0x00, 0x2C}}},
        {"nothing", {}, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        parent.results.clear();
        // A fresh dialog per case, so no ticks or captured key carry over between cases.
        const int result = RunShortcut([&](TestWindow& w, CShortcutDlg& d) {
            EXPECT_TRUE(d.hookRunning());
            // The running dialog must be the first entry of the open-dialog list while it is
            // modal.
            EXPECT_EQ(ui::OpenDialogs().at(0), &d);
            for (QPoint p : c.ticks)
                w.clickDesign(p.x(), p.y());
            for (int vk : c.keys)
                Press(w, vk);
            EXPECT_TRUE(w.visible()) << c.what;  // no key closed it
            // The field shows the name of the last key that is not a modifier.
            Text shown;
            for (int vk : c.keys) {
                // Mirrors the dialog's rule that keys 0x5B, 0x5C and 0xA0 to 0xA5 are skipped. For
                // keys {0x0D, 0x1B, 0x20} no key is skipped, so the name shown is that of 0x20.
                if (vk != 0x5B && vk != 0x5C && (vk < 0xA0 || vk > 0xA5)) {
                    shown = KeyName(static_cast<uint8_t>(vk));
                }
            }
            EXPECT_EQ(Shown(d), shown) << c.what;
            w.clickDesign(kOk.x(), kOk.y());
        });
        // OK closes with kOk even in the nothing case, where no result is sent.
        EXPECT_EQ(result, ui::CFramedDlg::kOk) << c.what;
        if (c.expected) {
            ASSERT_EQ(parent.results.size(), 1u) << c.what;
            EXPECT_EQ(parent.results[0].first, 1036u);
            EXPECT_EQ(parent.results[0].second, *c.expected) << c.what;
        } else {
            EXPECT_TRUE(parent.results.empty()) << c.what;
        }
        // Closing must also remove the dialog from the open-dialog list.
        EXPECT_EQ(ui::OpenDialogs().size(), 0u);
    }
}

TEST_F(AssignmentDialogs, TheNoModifierSwitchDisablesTheBoxesAndDropsTheirBits) {
    RunShortcut([&](TestWindow& w, CShortcutDlg& d) {
        w.clickDesign(kCtrl.x(), kCtrl.y());
        // This first click report comes while the box is still unticked, so the other boxes must
        // stay enabled and Ctrl stays ticked.
        d.send(CShortcutDlg::kNoModifiersId, 0, ui::kClicked);  // as its click reports it
        auto* box = static_cast<ui::CCheckButton*>(d.FindControl(CShortcutDlg::kNoModifiersId));
        box->SetTicked(true);
        // Now ticked: the four boxes grey out, and the Ctrl bit ticked earlier is dropped from the
        // result, which carries 0x00.
        d.send(CShortcutDlg::kNoModifiersId, 0, ui::kClicked);
        for (int id : {CShortcutDlg::kCtrlId, CShortcutDlg::kShiftId, CShortcutDlg::kAltId,
                       CShortcutDlg::kWinId}) {
            EXPECT_TRUE(d.FindControl(id)->disabled()) << id;
        }
        Press(w, 0x42);
        w.clickDesign(kOk.x(), kOk.y());
    });
    ASSERT_EQ(parent.results.size(), 1u);
    EXPECT_EQ(parent.results[0].second, (ButtonFunction{u"B", {0x70, 0x00, 0x05}}));
}

TEST_F(AssignmentDialogs, CancelAndCloseNeverSendAResultAndStopTheHook) {
    for (QPoint button : {kCancel, kClose}) {
        bool hookWasRunning = false;
        const int result = RunShortcut([&](TestWindow& w, CShortcutDlg& d) {
            w.clickDesign(kCtrl.x(), kCtrl.y());
            Press(w, 0x41);
            // Read while the dialog is still open, because after closing only the stopped state is
            // observable.
            hookWasRunning = services.hookRunning();
            w.clickDesign(button.x(), button.y());
        });
        EXPECT_EQ(result, ui::CFramedDlg::kCancel);
        EXPECT_TRUE(hookWasRunning);
        // Both Cancel and the title-bar close must end the hook before DoModal returns.
        EXPECT_FALSE(services.hookRunning());
        EXPECT_TRUE(parent.results.empty());
    }
}

TEST_F(AssignmentDialogs, FireKeyDefaultsMakeFiftyAndZero) {
    RunFireKey([&](TestWindow& w, CFireKeyDlg&) {
        EXPECT_EQ(w.editField(CFireKeyDlg::kFirstEditId)->text(), u"50");
        EXPECT_EQ(w.editField(CFireKeyDlg::kSecondEditId)->text(), u"0");
        EXPECT_TRUE(w.editField(CFireKeyDlg::kFirstEditId)->hasFocus());
        EXPECT_EQ(ui::OpenDialogs().size(), 1u);
        // Accepting straight away sends the defaults 50 and 0 as the last two code bytes, 0x32 and
        // 0x00.
        w.clickDesign(384, 120);
    });
    ASSERT_EQ(parent.results.size(), 1u);
    EXPECT_EQ(parent.results[0].first, 1063u);
    EXPECT_EQ(parent.results[0].second, (ButtonFunction{u"Fire key", {0x30, 0x32, 0x00}}));
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(ui::OpenDialogs().size(), 0u);
}

TEST_F(AssignmentDialogs, FireKeyValuesAreCheckedAtOkAndEveryTenthOfASecond) {
    struct Case {
        const char* what;
        Text first, second;
        std::vector<int> warnings;  // message texts, in order
        Text firstAfter, secondAfter;
        std::optional<ButtonCode> sent;  // after a second OK, when the first stayed open
    };
    const Case cases[] = {
        {"4 refused", u"4", u"0", {174}, u"4", u"0", std::nullopt},
        {"5 accepted", u"5", u"255", {}, u"5", u"255", ButtonCode{0x30, 5, 255}},
        {"first above 255", u"300", u"0", {174}, u"255", u"0", ButtonCode{0x30, 255, 0}},
        {"second above 255", u"50", u"300", {176}, u"50", u"255", ButtonCode{0x30, 50, 255}},
        {"both", u"999", u"256", {174, 176}, u"255", u"255", ButtonCode{0x30, 255, 255}},
        {"a negative count", u"50", u"-1", {176}, u"50", u"0", ButtonCode{0x30, 50, 0}},
    };
    for (const Case& c : cases) {
        parent.results.clear();
        warnings.clear();
        RunFireKey([&](TestWindow& w, CFireKeyDlg&) {
            Type(w, CFireKeyDlg::kFirstEditId, c.first);
            Type(w, CFireKeyDlg::kSecondEditId, c.second);
            // Delivers the posted typing messages so any letter warning is raised before the timer
            // runs.
            services.processPosted();
            // Typing the minus sign raises text 175 like a letter does, so it is removed to leave
            // only the range warnings.
            std::erase(warnings, 175);  // the minus sign of "-1": see the typing test
            // Within 100 ms the fields are in range.
            services.advance(100);
            EXPECT_EQ(w.editField(CFireKeyDlg::kFirstEditId)->text(), c.firstAfter) << c.what;
            EXPECT_EQ(w.editField(CFireKeyDlg::kSecondEditId)->text(), c.secondAfter) << c.what;
            // Three more ticks pass; warnings is compared exactly afterwards, so a warning
            // repeated on an already corrected value would fail the case.
            services.advance(300);  // corrected once, no repeated warning
            w.clickDesign(384, 120);
            // The 4 case keeps the dialog open after OK, so it is closed without a result; every
            // other case was accepted and is already hidden.
            if (w.visible()) w.clickDesign(412, 11);  // refused: leave by the close button
        });
        EXPECT_EQ(warnings, c.warnings) << c.what;
        if (c.sent) {
            ASSERT_EQ(parent.results.size(), 1u) << c.what;
            EXPECT_EQ(parent.results[0].second.code, *c.sent) << c.what;
        } else {
            EXPECT_TRUE(parent.results.empty()) << c.what;
        }
    }
}

TEST_F(AssignmentDialogs, OkBeforeTheTimerNeverSendsTheLowByteOfABigValue) {
    RunFireKey([&](TestWindow& w, CFireKeyDlg&) {
        Type(w, CFireKeyDlg::kFirstEditId, u"300");
        // The timer has not run, so OK itself must clamp. Sending 300 truncated to a byte would
        // give 44, and instead OK keeps the dialog open showing 255.
        w.clickDesign(384, 120);  // at once: corrected and shown, not sent as 44
        EXPECT_TRUE(w.visible());
        EXPECT_EQ(w.editField(CFireKeyDlg::kFirstEditId)->text(), u"255");
        w.clickDesign(384, 120);
    });
    EXPECT_EQ(warnings, std::vector<int>{174});
    ASSERT_EQ(parent.results.size(), 1u);
    EXPECT_EQ(parent.results[0].second.code, (ButtonCode{0x30, 255, 0}));
}

TEST_F(AssignmentDialogs, FireKeyTypingWarnsOfLettersAndIgnoresEnter) {
    RunFireKey([&](TestWindow& w, CFireKeyDlg& d) {
        Type(w, CFireKeyDlg::kSecondEditId, u"1a");
        services.processPosted();
        EXPECT_EQ(warnings, std::vector<int>{175});
        EXPECT_EQ(w.editField(CFireKeyDlg::kSecondEditId)->text(), u"1a");  // still typed
        // Only the leading digits count, so "1a" reads as 1 while the field still shows both
        // characters.
        EXPECT_EQ(d.SecondValue(), 1);
        // Two backspaces remove "a" and "1", and 7 is typed, without further warnings.
        w.typeText(u"\b\b7");
        EXPECT_EQ(w.editField(CFireKeyDlg::kSecondEditId)->text(), u"7");
        EXPECT_EQ(warnings.size(), 1u);  // digits and backspace are fine
        w.pressKey(kVkReturn);
        // Return is pressed and the timer given two ticks, yet the dialog must stay open; only the
        // click sends, with the untouched first value 50.
        services.advance(200);
        EXPECT_TRUE(w.visible());
        w.clickDesign(384, 120);
    });
    ASSERT_EQ(parent.results.size(), 1u);
    EXPECT_EQ(parent.results[0].second.code, (ButtonCode{0x30, 50, 7}));
}

TEST_F(AssignmentDialogs, FireKeyEscapeClosesLikeTheCloseButton) {
    const int result = RunFireKey([&](TestWindow& w, CFireKeyDlg&) {
        Type(w, CFireKeyDlg::kFirstEditId, u"80");
        // Escape discards the typed 80 and returns kCancel without sending or warning.
        w.pressKey(kVkEscape);
        services.advance(200);
        EXPECT_FALSE(w.visible());
    });
    EXPECT_EQ(result, ui::CFramedDlg::kCancel);
    EXPECT_TRUE(parent.results.empty());
    EXPECT_TRUE(warnings.empty());
}

TEST_F(AssignmentDialogs, ModifiersHeldWithTheKeyTickTheirBoxes) {
    struct Case {
        const char* what;
        std::vector<QPoint> ticks;  // clicked first
        std::vector<int> held;      // held down while the key is pressed, left or right keys
        int key;
        ButtonFunction expected;
    };
    const Case cases[] = {
        {"Ctrl+Shift+A", {}, {0xA2, 0xA0}, 0x41, {u"Ctrl+Shift+A", {0x70, 0x03, 0x04}}},
        {"right Alt and left Win", {}, {0xA5, 0x5B}, 0x70, {u"Alt+Win+F1", {0x70, 0x0C, 0x3A}}},
        // Held keys say the whole combination: a box ticked before and not held goes.
        {"held keys replace the ticks", {kAlt}, {0xA3}, 0x42, {u"Ctrl+B", {0x70, 0x01, 0x05}}},
        // A key alone keeps what the user ticked.
        {"a key alone keeps the ticks", {kAlt}, {}, 0x42, {u"Alt+B", {0x70, 0x04, 0x05}}},
    };
    for (const Case& c : cases) {
        parent.results.clear();
        RunShortcut([&](TestWindow& w, CShortcutDlg& d) {
            for (QPoint p : c.ticks)
                w.clickDesign(p.x(), p.y());
            // Each held key goes down before the main key and comes up after it, so the hook sees
            // them pressed while the main key arrives; left and right variants count the same.
            for (int vk : c.held)
                w.keyDown(vk);
            Press(w, c.key);
            for (int vk : c.held)
                w.keyUp(vk);
            // Delivers the key-up messages before the shown name and the result are checked.
            services.processPosted();
            // Held modifiers never become the captured key; the field names only c.key.
            EXPECT_EQ(Shown(d), KeyName(static_cast<uint8_t>(c.key))) << c.what;
            w.clickDesign(kOk.x(), kOk.y());
        });
        ASSERT_EQ(parent.results.size(), 1u) << c.what;
        EXPECT_EQ(parent.results[0].second, c.expected) << c.what;
    }
    // Released modifiers are not held any more: a later key alone keeps the boxes as they are.
    parent.results.clear();
    // Holding left Ctrl with A ticks Ctrl. C pressed after the release comes with no held keys, so
    // the Ctrl tick stays and the result is Ctrl+C, 0x01 with C's code.
    RunShortcut([&](TestWindow& w, CShortcutDlg&) {
        w.keyDown(0xA2);
        Press(w, 0x41);
        w.keyUp(0xA2);
        services.processPosted();
        Press(w, 0x43);
        w.clickDesign(kOk.x(), kOk.y());
    });
    ASSERT_EQ(parent.results.size(), 1u);
    EXPECT_EQ(parent.results[0].second, (ButtonFunction{u"Ctrl+C", {0x70, 0x01, 0x06}}));
}

TEST_F(AssignmentDialogs, FireKeyWithoutItsNameAssignsNothing) {
    // With the fire-key name emptied, accepting sends nothing to the parent.
    language.set(26, u"");
    RunFireKey([&](TestWindow& w, CFireKeyDlg&) { w.clickDesign(384, 120); });
    EXPECT_TRUE(parent.results.empty());
}

}  // namespace
}  // namespace vexmo::testing

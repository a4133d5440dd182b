// Recording keys into a macro: one action per change of a key, the pauses between them when
// delays are recorded (at most 4095 ms, across the 31-bit wrap of the time stamps), and the limit
// of 50 device steps.
#include "macros/MacroRecorder.h"

#include <gtest/gtest.h>

#include <vector>

namespace vexmo {
namespace {

constexpr uint8_t kA = 0x41;
constexpr uint8_t kB = 0x42;

struct KeyEvent {
    uint8_t key;
    bool release;
    uint32_t stamp;
};

// Packs the stamp's low 31 bits with the release flag in the top bit, so {kA, true, 1080} gives
// 1080 | 0x80000000 and any stamp's own top bit is dropped.
intptr_t Lparam(const KeyEvent& e) {
    return static_cast<intptr_t>((e.stamp & 0x7FFFFFFF) | (e.release ? 0x80000000u : 0));
}

// Only the first actionNum entries of actions are in use; the slots after them are not part of the
// macro.
std::vector<MacroAction> Used(const MacroRecord& macro) {
    return {macro.actions.begin(), macro.actions.begin() + macro.actionNum};
}

// Begin comes first so the macro is emptied and no earlier key counts as the last one seen.
MacroRecord Record(const std::vector<KeyEvent>& events, bool withDelays) {
    MacroRecord macro;
    MacroRecorder recorder;
    recorder.Begin(macro);
    for (const KeyEvent& e : events)
        recorder.Record(&macro, e.key, Lparam(e), withDelays);
    return macro;
}

const MacroAction kPressA = MacroAction::key(kA, false);
const MacroAction kReleaseA = MacroAction::key(kA, true);
const MacroAction kPressB = MacroAction::key(kB, false);
const MacroAction kReleaseB = MacroAction::key(kB, true);

// Pauses come from stamp differences: 1080 - 1000 = 80, 1200 - 1080 = 120, and 11200 - 1200 =
// 10000, which is capped at 4095; steps count only the key actions, never the delays.
TEST(MacroRecorder, RecordsEachChangeOfAKeyWithOrWithoutThePauses) {
    const std::vector<KeyEvent> aThenB = {
        {kA, false, 1000}, {kA, true, 1080}, {kB, false, 1200}, {kB, true, 11200}};
    struct Case {
        const char* name;
        std::vector<KeyEvent> events;
        bool withDelays;
        std::vector<MacroAction> actions;
        uint8_t steps;
    };
    const Case cases[] = {
        {"A then B", aThenB, false, {kPressA, kReleaseA, kPressB, kReleaseB}, 4},
        {"A then B with delays; a 10 s pause is 4095 ms",
         aThenB,
         true,
         {kPressA, MacroAction::delay(80), kReleaseA, MacroAction::delay(120), kPressB,
          MacroAction::delay(4095), kReleaseB},
         4},
        {"a held key repeats its press",
         {{kA, false, 10}, {kA, false, 500}, {kA, false, 530}, {kA, true, 1010}},
         true,
         {kPressA, MacroAction::delay(1000), kReleaseA},
         2},
        {"a second release adds nothing",
         {{kA, false, 10}, {kA, true, 20}, {kA, true, 30}},
         false,
         {kPressA, kReleaseA},
         2},
        {"codes below 8 are not keys",
         {{0, false, 10}, {7, false, 20}, {kA, false, 30}},
         false,
         {kPressA},
         1},
        {"the time stamp wrapped",
         {{kA, false, 0x7FFFFFF6}, {kA, true, 5}},
         true,
         {kPressA, MacroAction::delay(15), kReleaseA},
         2},
    };
    // The step count is checked two ways, the stored commandActionNum and CountDeviceSteps over
    // the actions, and both must agree with the case.
    for (const Case& c : cases) {
        const MacroRecord macro = Record(c.events, c.withDelays);
        EXPECT_EQ(Used(macro), c.actions) << c.name;
        EXPECT_EQ(macro.commandActionNum, c.steps) << c.name;
        EXPECT_EQ(macro.CountDeviceSteps(), c.steps) << c.name;
    }
}

// A key seen before Begin must not suppress the same key afterwards, and all slots, not just the
// count, are reset.
TEST(MacroRecorder, BeginEmptiesTheMacroAndForgetsTheLastKey) {
    MacroRecord macro;
    for (int i = 0; i < 30; ++i)
        macro.InsertAction(i, MacroAction::key(static_cast<uint8_t>(0x41 + i % 20), i % 2 == 1));
    macro.commandActionNum = 30;
    MacroRecorder recorder;
    // An lparam of 0 is a press of kA at stamp 0, which sets the recorder's last key before Begin.
    recorder.Record(&macro, kA, 0, false);
    recorder.Begin(macro);
    EXPECT_EQ(macro.actionNum, 0u);
    EXPECT_EQ(macro.commandActionNum, 0);
    // Slot 29 held the last of the 30 filled actions, so comparing it with a default action shows
    // that Begin clears the stored slots too.
    EXPECT_EQ(macro.actions[29], MacroAction{});
    // A press of the key last seen before Begin is a new event.
    EXPECT_EQ(recorder.Record(&macro, kA, 100, false), MacroRecorder::Outcome::Recorded);
    EXPECT_EQ(Used(macro), std::vector<MacroAction>{kPressA});
}

// Alternating kA and kB makes every event a change of key, so each of the 49 presses adds one
// step; with delays, the 50th event adds a 10 ms pause and a key, which is two actions.
TEST(MacroRecorder, FortyNineStepsTakeOneMoreEventAndTheNextReachesTheLimit) {
    for (bool withDelays : {false, true}) {
        MacroRecord macro;
        MacroRecorder recorder;
        recorder.Begin(macro);
        uint32_t stamp = 100;
        for (int i = 0; i < 49; ++i) {
            const uint8_t key = static_cast<uint8_t>(i % 2 == 0 ? kA : kB);
            // The stamp is passed as the lparam itself; its top bit is clear, so every event is a
            // press.
            ASSERT_EQ(recorder.Record(&macro, key, (stamp += 10), withDelays),
                      MacroRecorder::Outcome::Recorded);
        }
        ASSERT_EQ(macro.commandActionNum, 49);
        const size_t actions = macro.actionNum;
        EXPECT_EQ(recorder.Record(&macro, 0x43, (stamp += 10), withDelays),
                  MacroRecorder::Outcome::Recorded);
        EXPECT_EQ(macro.commandActionNum, 50);
        const MacroRecord full = macro;
        EXPECT_EQ(recorder.Record(&macro, 0x44, (stamp += 10), withDelays),
                  MacroRecorder::Outcome::LimitReached);
        // The refused 51st event must leave every field of the macro as it was after the 50th
        // event.
        EXPECT_EQ(macro, full) << "the event past the limit is not recorded";
        EXPECT_EQ(macro.actionNum, actions + (withDelays ? 2 : 1));
    }
}

TEST(MacroRecorder, WithoutAMacroNothingIsRecorded) {
    MacroRecorder recorder;
    // A null macro gives Ignored before any key or stamp is looked at.
    EXPECT_EQ(recorder.Record(nullptr, kA, 10, true), MacroRecorder::Outcome::Ignored);
}

TEST(MacroRecorder, PauseOverThirtyOneBitStamps) {
    struct Case {
        uint32_t last, now, pause;
    };
    // Only the low 31 bits count: 0x7FFFFFF6 to 5 is 9 + 1 + 5 = 15, 0x7FFFFFFF to 0 is 1,
    // 0x80000064 to 0x800000C8 is 100 - 200 apart in the low bits, 0x64 to 0xC8, and 10000 is
    // capped at 4095.
    const Case cases[] = {{100, 150, 50},     {0x7FFFFFF6, 5, 15}, {0, 10000, 4095},
                          {0x7FFFFFFF, 0, 1}, {5, 5, 0},           {0x80000064, 0x800000C8, 100}};
    for (const Case& c : cases)
        EXPECT_EQ(MacroRecorder::PauseMs(c.last, c.now), c.pause) << c.last << " " << c.now;
}

}  // namespace
}  // namespace vexmo

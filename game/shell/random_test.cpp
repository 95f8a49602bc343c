/*
 * Checks the seeded generator against fixed numbers, the ranges of the rolls built on it, and the
 * scripted source that can answer those rolls instead. It also covers the rounded distance, the
 * month and year window test and the timed waits. Generator state, the random hook, the scenario
 * date and the input variables are all globals, so the tests set what they depend on first: a seed
 * before drawing, a script before the draws it answers, cleared input before a wait. The wait
 * tests share a fixture that runs the window layer on its scripted backend and measure time on
 * that backend's clock.
 */
#include "game/shell/random.h"

#include "game/common/scenario.h"

#include <gtest/gtest.h>

#include "testkit/scripted_random.h"

#include "game/app/app.h"
#include "game/common/appstate.h"
#include "game/shell/input.h"
#include "game/shell/settings.h"
#include "platform/winsys/scripted.h"
#include "platform/winsys/winsys.h"

namespace {

// Fixed values of the generator's definition (64-bit state, multiplier 346 in the upper and 20021
// in the lower half, increment 1, value = the upper half with its top bit cleared; a seed s gives
// the state s x 22695477 + 1 in 32 bits), worked out apart from the code.
TEST(RandomTest, GeneratorSequenceForSeeds) {
    // Seed 0 can be followed by hand: the state is 1, one step makes it 0x15A00004E36, and the
    // upper half 0x15A is the first value, 346.
    struct Case {
        uint32_t seed;
        uint64_t state;
        int32_t values[5];
    } const cases[] = {
        {0, 0x1, {346, 13854878, 1621890440, 816282396, 1778554774}},
        {1, 0x15A4E36, {1410184549, 672584604, 1915668986, 576821944, 167078712}},
        {12345, 0x3BC559CE, {1220244142, 1374406965, 308141128, 1558318993, 598390725}},
    };
    for (const Case& c : cases) {
        SeedRandom(c.seed);
        EXPECT_EQ(RandomState(), c.state) << c.seed;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(RandomNext(), c.values[i]) << "seed " << c.seed << " value " << i;
    }
    // The rolls take the remainder: 100-sided rolls after seed 12345.
    SeedRandom(12345);
    // The first five are the last two digits of the seed 12345 values above: 1220244142 gives 42,
    // 1374406965 gives 65.
    const int16_t rolls[8] = {42, 65, 28, 93, 25, 60, 31, 51};
    for (int16_t want : rolls)
        EXPECT_EQ(RandomBelow(100), want);
}

// The 64-bit state is all the generator remembers, so putting it back replays the same draws.
// Reading it does not advance it.
TEST(RandomTest, StateCanBeSavedAndRestored) {
    SeedRandom(99);
    RandomNext();
    uint64_t saved = RandomState();
    int32_t a = RandomNext(), b = RandomNext();
    SetRandomState(saved);
    EXPECT_EQ(RandomNext(), a);
    EXPECT_EQ(RandomNext(), b);
}

TEST(RandomTest, RangesOfTheRolls) {
    SeedRandom(7);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(RandomBelow(1), 0);
        EXPECT_EQ(RandomOneTo(1), 1);
        // A bound of 0 returns 0 before any draw, which avoids a division by zero and leaves the
        // generator's state alone.
        EXPECT_EQ(RandomBelow(0), 0);
        EXPECT_EQ(RandomOneTo(0), 0);
        EXPECT_EQ(RandomModulo(0), 0);
        int16_t r = RandomBelow(6);
        EXPECT_TRUE(r >= 0 && r < 6) << r;
        int16_t o = RandomOneTo(6);
        EXPECT_TRUE(o >= 1 && o <= 6) << o;
        int32_t m = RandomModulo(-10);
        EXPECT_TRUE(m >= 0 && m < 10) << "a negative modulus still gives 0 .. |n| - 1: " << m;
    }
    // Every face of a die comes up.
    int seen[6] = {};
    // An even spread would give about 100 of each face. The seed is fixed, so the counts are the
    // same on every run.
    for (int i = 0; i < 600; ++i)
        ++seen[RandomBelow(6)];
    for (int f = 0; f < 6; ++f)
        EXPECT_GT(seen[f], 50) << f;
}

// The scripted source of the rule tests answers each draw from its script and reports any draw that
// differs from it in kind or bound, any draw beyond it, any entry never asked for, and a scripted
// value the draw could not give.
TEST(RandomTest, ScriptedSourceChecksKindBoundAndOrder) {
    using testkit::Below;
    using testkit::Modulo;
    using testkit::OneTo;
    {
        // The block ends this source's life, and with it the hook, before the next script is
        // installed.
        testkit::ScriptedRandom random({Below(6, 5), OneTo(6, 6), Modulo(99, 98), Below(0, 0)});
        EXPECT_EQ(RandomBelow(6), 5);
        EXPECT_EQ(RandomOneTo(6), 6);
        EXPECT_EQ(RandomModulo(99), 98);
        EXPECT_EQ(RandomBelow(0), 0) << "a draw of bound 0 is a draw the rule asked for";
        EXPECT_EQ(random.Errors(), "");
        EXPECT_EQ(random.DrawsMade(), 4u);
    }
    EXPECT_EQ(gRandomHook, nullptr) << "the generator answers again";
    {
        // A mismatched draw still uses up its script entry, so the second draw is compared with
        // the second entry. The third matches in kind and bound, but 0 lies outside 1 .. 4.
        testkit::ScriptedRandom random({Below(6, 1), Below(10, 1), OneTo(4, 0)});
        RandomOneTo(6);
        RandomBelow(11);
        RandomOneTo(4);
        RandomBelow(3);
        EXPECT_EQ(random.Errors(), "draw 0: asked RandomOneTo(6), script has RandomBelow(6)\n"
                                   "draw 1: asked RandomBelow(11), script has RandomBelow(10)\n"
                                   "draw 2: scripted value 0 cannot come from RandomOneTo(4)\n"
                                   "extra draw 3: RandomBelow(3)\n");
    }
    // No draw is made here, so the one entry is left over when the errors are read.
    testkit::ScriptedRandom random({Below(2, 1)});
    EXPECT_EQ(random.Errors(), "draw 0: RandomBelow(2) was never asked for\n");
}

// The result is the nearest whole number to the root: 3,3 gives the root of 18, about 4.24, so 4,
// while 2,2 gives the root of 8, about 2.83, so 3.
TEST(RandomTest, RoundedDistance) {
    struct Case {
        int16_t x1, y1, x2, y2, want;
    } cases[] = {
        {0, 0, 0, 0, 0}, {0, 0, 1, 1, 1}, {0, 0, 3, 4, 5},   {0, 0, 2, 1, 2}, {0, 0, 1, 2, 2},
        {0, 0, 3, 3, 4}, {5, 5, 0, 5, 5}, {10, 3, 2, 9, 10}, {0, 0, 2, 2, 3}, {-3, 0, 0, 4, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundedDistance(c.x1, c.y1, c.x2, c.y2), c.want)
            << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        EXPECT_EQ(RoundedDistance(c.x2, c.y2, c.x1, c.y1), c.want) << "symmetric";
    }
    // The true distance is 65535, which does not fit the 16-bit result and is capped.
    EXPECT_EQ(RoundedDistance(-32768, 0, 32767, 0), 32767) << "no overflow at the extremes";
}

// A month limit counts only in its own boundary year: 1/45 lies inside 6/44 .. 5/45 although month
// 1 is below 6. When both ends share a year, both limits apply.
TEST(RandomTest, IsDateInRange) {
    struct Case {
        uint8_t month, year;
        int16_t m1, y1, m2, y2;
        bool want;
    } cases[] = {
        {6, 44, 6, 44, 5, 45, true},  {5, 45, 6, 44, 5, 45, true},    {5, 44, 6, 44, 5, 45, false},
        {6, 45, 6, 44, 5, 45, false}, {1, 45, 6, 44, 5, 45, true},    {12, 43, 6, 44, 5, 45, false},
        {3, 70, 3, 70, 8, 70, true},  {8, 70, 3, 70, 8, 70, true},    {2, 70, 3, 70, 8, 70, false},
        {9, 70, 3, 70, 8, 70, false}, {6, 120, 1, 46, 12, 120, true}, {1, 46, 1, 46, 12, 120, true},
    };
    for (const Case& c : cases) {
        gScenario.month = uint8_t(c.month);
        gScenario.year = uint8_t(c.year);
        EXPECT_EQ(IsDateInRange(c.m1, c.y1, c.m2, c.y2), c.want)
            << int(c.month) << "/" << int(c.year) << " in " << c.m1 << "/" << c.y1 << " .. " << c.m2 << "/"
            << c.y2;
    }
}

class WaitTest : public ::testing::Test {
  protected:
    // The backend is chosen before the layer starts. Delays must be on, since both waits return at
    // once without them, and input left by an earlier test is cleared.
    void SetUp() override {
        winsys::SelectBackend(winsys::Backend::Scripted);
        winsys::scripted::Reset();
        ASSERT_TRUE(winsys::StartLayer("wait test", nullptr));
        winsys::InstallWindowProc(MainWindowProc);
        gDisplayDelays = 1;
        gKeyCode = 0;
        gLeftButton = gRightButton = 0;
        gClickPending = 0;
    }
    void TearDown() override {
        gDisplayDelays = 1;
        winsys::ShutdownLayer();
        winsys::scripted::Reset();
    }
};

TEST_F(WaitTest, DelayServesTheQueueAndWaitsOnTheClock) {
    uint64_t pumps = winsys::scripted::PumpCount();
    Delay(0);
    // The loop tests its condition at the end, so even a zero wait makes one pass.
    EXPECT_EQ(winsys::scripted::PumpCount(), pumps + 1) << "Delay(0) still serves the queue once";

    uint32_t start = winsys::scripted::Now();
    Delay(40);
    EXPECT_GE(winsys::scripted::Now() - start, 40u);

    gDisplayDelays = 0;
    pumps = winsys::scripted::PumpCount();
    start = winsys::scripted::Now();
    Delay(1000);
    // With delays off the function returns before its first pass, so the queue is not served at
    // all.
    EXPECT_EQ(winsys::scripted::PumpCount(), pumps);
    EXPECT_LT(winsys::scripted::Now() - start, 5u);
}

TEST_F(WaitTest, DelayUntilInputEndsOnAKeyAndConsumesIt) {
    // The key has to come after the wait begins, because DelayUntilInput clears any key already
    // there.
    winsys::scripted::Wait(20);
    winsys::scripted::Key('Q');
    uint32_t start = winsys::scripted::Now();
    DelayUntilInput(5000);
    EXPECT_LT(winsys::scripted::Now() - start, 1000u);
    EXPECT_EQ(gKeyCode, 0);
}

TEST_F(WaitTest, DelayUntilInputLeavesAClickForTheCaller) {
    winsys::scripted::Wait(20);
    winsys::scripted::Click(30, 40);
    DelayUntilInput(5000);
    // Only the key code is reset when the wait ends; the button that ended it stays set.
    EXPECT_EQ(gLeftButton, 1);
    EXPECT_EQ(gClickPending, 1);
    EXPECT_EQ(gClickX, 30);
    EXPECT_EQ(gClickY, 40);
}

TEST_F(WaitTest, DelayUntilInputTimesOutAndReturnsAtOnceWithDelaysOff) {
    uint32_t start = winsys::scripted::Now();
    DelayUntilInput(100);
    // Each pass sleeps after reading the clock, so the wait may overrun its limit slightly.
    EXPECT_GE(winsys::scripted::Now() - start, 100u);

    gDisplayDelays = 0;
    gKeyCode = 'x';
    start = winsys::scripted::Now();
    DelayUntilInput(5000);
    EXPECT_EQ(gKeyCode, 'x') << "a pending key is left alone when delays are off";
    EXPECT_LT(winsys::scripted::Now() - start, 5u);
}

} // namespace

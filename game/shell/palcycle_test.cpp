// Palette cycling on the virtual clock: the cycle table file, the steps and the restore.
#include "game/shell/palcycle.h"

#include <string>

#include "game/common/appstate.h"
#include "platform/gfx/gfx.h"
#include "testkit/testkit.h"
#include <gtest/gtest.h>

namespace {

namespace sc = winsys::scripted;

class PaletteCycleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gMainWindow = testkit::StartScriptedWindow();
        ResetColourCycles();
        gPaletteCycling = false;
        gPaletteCycleTimer = 0;
        for (int i = 0; i < 768; ++i)
            gGamePalette[i] = uint8_t(i / 3);
        UploadPalette();
    }
    void TearDown() override {
        StopPaletteCycleTimer();
        StopPaletteCycle();
        winsys::ShutdownLayer();
    }
    static int Entry(int index) {
        uint8_t rgb[3];
        gfx::GetPaletteEntry(index, rgb);
        return rgb[0];
    }
    // Lets the virtual clock run through the message pump for ms milliseconds.
    static void RunFor(uint32_t ms) {
        for (uint32_t t = 0; t < ms; t += 10) {
            winsys::Sleep(10);
            winsys::PumpMessages();
        }
    }
    testkit::TempGameFolder folder_;
};

TEST_F(PaletteCycleTest, TheFirstStepComesAtTheFirstTickAndShiftsEachRange) {
    ASSERT_TRUE(StartPaletteCycleTimer());
    ASSERT_TRUE(StartPaletteCycleTimer());
    LoadColourCycles(); // no file: the built-in rows
    StartPaletteCycle();
    EXPECT_EQ(Entry(241), 241); // not at once
    RunFor(1000);
    // Row 0 at phase 0 maps every entry onto itself; its phase is now 1.
    EXPECT_EQ(gColourCycles[0].phase, 1);
    EXPECT_EQ(Entry(241), 241);
    StartPaletteCycle(); // already on: nothing changes
    RunFor(1000);
    EXPECT_EQ(Entry(241), 240);
    EXPECT_EQ(Entry(242), 241);
    EXPECT_EQ(Entry(243), 242);
    EXPECT_EQ(Entry(240), 243);
    EXPECT_EQ(gColourCycles[0].phase, 2);
    EXPECT_EQ(Entry(100), 100); // outside every range
}

TEST_F(PaletteCycleTest, StoppingRestoresThePaletteAndKeepsThePhases) {
    StartPaletteCycleTimer();
    StartPaletteCycle();
    RunFor(3000);
    int16_t phase = gColourCycles[1].phase;
    EXPECT_NE(phase, 0);
    StopPaletteCycle();
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(Entry(i), i);
    RunFor(2000); // off: the ticks change nothing
    EXPECT_EQ(gColourCycles[1].phase, phase);
    EXPECT_EQ(Entry(245), 245);
}

TEST_F(PaletteCycleTest, TheFileReplacesTheRowsItGivesAndRowsThatLeaveThePaletteAreRefused) {
    ASSERT_TRUE(folder_.Write("game data/cycle.dat",
                              "240 243 6 0\n"  // a wrap longer than the range, inside the palette
                              "bad line\n"     // unreadable
                              "0 3 6 0\n"      // at phase 5 entry 0 would go to -1
                              "250 256 7 0\n"  // reads entry 256
                              "30 20 4 0\n"    // reversed: moves nothing
                              "5 9 9 0\n"      // writes 1 .. 9
                              "250 255 6 9\n"  // its start phase puts entry 255 at 258
                              "10 13 4 1\n"
                              "232 237 6 0\n")); // keeps clear of 238
    LoadColourCycles();
    const int firsts[kCycleRows] = {240, 244, 250, 112, 30, 5, 229, 10, 232};
    for (int r = 0; r < kCycleRows; ++r)
        EXPECT_EQ(gColourCycles[r].first, firsts[r]) << r;
    EXPECT_EQ(gColourCycles[0].wrap, 6);
    EXPECT_EQ(gColourCycles[7].phase, 1);

    StartPaletteCycleTimer();
    StartPaletteCycle();
    RunFor(2000); // phase 0, then phase 1 of row 0
    EXPECT_EQ(Entry(241), 240);
    EXPECT_EQ(Entry(242), 241);
    EXPECT_EQ(Entry(243), 242);
    EXPECT_EQ(Entry(238), 243) << "243 + 1 is past the range: 244 - 6";
    EXPECT_EQ(Entry(240), 240) << "no entry of the range lands on 240 at phase 1";
}

TEST_F(PaletteCycleTest, ABusyStepIsNotEnteredAgain) {
    StartPaletteCycle();
    gPaletteCycleBusy = true;
    StepPaletteCycle();
    EXPECT_EQ(gPaletteCycleCountdown, 1);
    gPaletteCycleBusy = false;
    StepPaletteCycle();
    EXPECT_EQ(gPaletteCycleCountdown, 0);
    EXPECT_EQ(gColourCycles[0].phase, 1);
}

} // namespace

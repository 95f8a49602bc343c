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

TEST_F(PaletteCycleTest, TheFileReplacesTheRowsItGivesAndMalformedLinesAreRefused) {
    ASSERT_TRUE(folder_.Write("game data/cycle.dat", "10 13 4 1\n20 25 6 0\nbad line\n30 20 4 0\n"
                                                     "0 300 4 0\n5 9 9 0\n"));
    LoadColourCycles();
    EXPECT_EQ(gColourCycles[0].first, 10);
    EXPECT_EQ(gColourCycles[0].phase, 1);
    EXPECT_EQ(gColourCycles[1].last, 25);
    // Unreadable, reversed, off-palette and over-long wraps keep the built-in rows.
    EXPECT_EQ(gColourCycles[2].first, 250);
    EXPECT_EQ(gColourCycles[3].first, 112);
    EXPECT_EQ(gColourCycles[4].first, 224);
    EXPECT_EQ(gColourCycles[5].first, 117);
    for (int r = 6; r < kCycleRows; ++r)
        EXPECT_EQ(gColourCycles[r].wrap, r < 7 ? 3 : 8);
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

/*
 * Drives the setup screen from a script and checks the shared state it leaves. Clicks, keys and
 * checks are queued first, and BattleSetupScreen then plays them in order. A check given to Look
 * therefore sees the state in the middle of the run, while expectations after the call see what
 * the screen left behind. Each of these scripts ends in CONTINUE or EXIT, which is what lets the
 * call return. The last test opens no setup screen and draws purchase buttons straight through the
 * menu calls.
 */
#include "game/setup/setupscreen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/map/mapgen.h"
#include "game/setup/battleloc.h"
#include "game/setup/setupfixture.h"
#include "game/setup/setupstate.h"
#include "game/shell/layout.h"
#include "game/shell/menu.h"
#include "game/shell/screenloop.h"
#include "sampledata/generator.h"

namespace {

using namespace setuptest;

// The setup screen on the sample screen shapes, with the kit's test palette and font.
class SetupScreenTest : public BattleFlow {
  protected:
    void SetUp() override {
        BattleFlow::SetUp();
        std::filesystem::remove(folder.Path() + "/game data/graphics/BATTLE.SHP");
        ASSERT_TRUE(sample::RunStep(folder.Path(), "battle_graphics"));
        // The first test finds these two again as gMaxX and gMaxY: the screen takes its map size
        // from the preferences.
        gPref.PREF_MAP_WIDTH = 80;
        gPref.PREF_MAP_HEIGHT = 100;
        // Zero lies outside the 10 to 89 expected on entry, so a value in that range shows that
        // the screen set it.
        gScenario.visibility = 0;
    }
    // Queues fn to run later, inside BattleSetupScreen, so fn should work on globals and not on
    // locals that may be gone by then. The wait gives the input queued before it time to take
    // effect.
    void Look(std::function<void()> fn) {
        sc::Wait(30);
        sc::Call(std::move(fn));
    }
    void Continue() { ClickAt(440, 420); }
};

TEST_F(SetupScreenTest, EntryStateTheFrameAndWhatContinueLeaves) {
    Look([] {
        EXPECT_EQ(gScenario.nation[0], 7) << "the settings' nations";
        EXPECT_EQ(gScenario.nation[1], 11);
        EXPECT_EQ(gScenario.month, 5);
        EXPECT_EQ(gScenario.year, 70);
        EXPECT_EQ(gScenario.mission[0], kMissionAdvance);
        EXPECT_EQ(gScenario.mission[1], kMissionAdvance);
        EXPECT_GE(gScenario.visibility, 10);
        EXPECT_LE(gScenario.visibility, 89);
        EXPECT_EQ(gMaxX, 80);
        EXPECT_EQ(gMaxY, 100);
        EXPECT_EQ(gCompSide, 1) << "player 2 played by the computer";
        // Packs both flags into one number: 0 + 2 * 1 = 2 for a human player 1 and a computer
        // player 2; with both played by the computer it would be 3.
        EXPECT_EQ(gComputerPlayer[0] + 2 * gComputerPlayer[1], 2);
        EXPECT_EQ(gCompBuy[1] + gCompDeploy[1], 2);
        EXPECT_EQ(gTownDensityRequest, -1);
        EXPECT_EQ(MenuFindItem(&gScreenMenu, 1902), nullptr) << "no water without an assault";
        EXPECT_NE(MenuFindItem(&gScreenMenu, 199), nullptr);
        EXPECT_FALSE(testkit::SaveLastFrame("setupscreen").empty());
        ExpectGolden("setupscreen", sc::Frames().back());
    });
    sc::Key(winsys::VK_ESCAPE); // ignored
    Continue();
    // Nothing queued above has run yet. Clearing the record here means the values checked below
    // were written during the screen's run.
    gEmail = {};
    BattleSetupScreen();
    EXPECT_EQ(gStopFlag, 0);
    EXPECT_EQ(gEmail.compSide, 1);
    EXPECT_EQ(gEmail.computerPlayer[1], 1);
    EXPECT_EQ(gEmail.controlSet, 1);
    EXPECT_EQ(gHomeNation[0], 7);
    EXPECT_EQ(gHomeNation[1], 11);
    EXPECT_EQ(gCapturedMode, 0);
    EXPECT_EQ(gCurrentPane, 5);
    EXPECT_FALSE(MenuIsActive(&gScreenMenu));
}

TEST_F(SetupScreenTest, NationsMissionsWaterAndTheSwitches) {
    // Makes player 2 the side whose nation the next flag clicks change; player 1 keeps nation 7
    // throughout.
    ClickAt(361, 310); // player 2's flag
    ClickAt(275, 94);  // where Ukraine's flag stands from 8/1991: hidden in 1970
    Look([] { EXPECT_EQ(gScenario.nation[1], 11); });
    ClickAt(230, 36); // Germany
    ClickAt(380, 275); // player 1 assaults player 2
    // Without the stop, four steps up from 0 would give 4.
    for (int i = 0; i < 4; ++i)
        ClickAt(181, 402); // water up, stopping at 3
    Look([] {
        EXPECT_EQ(gScenario.nation[0], 7);
        EXPECT_EQ(gScenario.nation[1], 44);
        EXPECT_EQ(gScenario.mission[0], kMissionAssault);
        EXPECT_EQ(gScenario.mission[1], kMissionDefend);
        EXPECT_EQ(gWaterChoice, 3);
    });
    ClickAt(181, 414); // down: BEACH
    // The missions change places but one side still assaults, so the water stays at the 2 that the
    // click down from 3 left.
    ClickAt(240, 275); // player 2 assaults player 1
    Look([] {
        EXPECT_EQ(gScenario.mission[0], kMissionDefend);
        EXPECT_EQ(gScenario.mission[1], kMissionAssault);
        EXPECT_EQ(gWaterChoice, 2) << "kept while a side assaults";
    });
    ClickAt(280, 275); // player 2 advances
    Look([] {
        EXPECT_EQ(gScenario.mission[0], kMissionDelay);
        EXPECT_EQ(gScenario.mission[1], kMissionAdvance);
        EXPECT_EQ(gWaterChoice, 0) << "no assault: no water";
        EXPECT_EQ(MenuFindItem(&gScreenMenu, 1902), nullptr);
    });
    // Who plays, who buys and who deploys are separate switches: after this click gCompSide is 3,
    // both sides, yet gCompBuy[0] is still 0.
    ClickAt(240, 355); // player 1 played by the computer
    ClickAt(340, 394); // player 2 bought by a human
    ClickAt(240, 431); // player 1 deployed by the computer
    ClickAt(52, 341);  // Custom map
    Look([] {
        EXPECT_EQ(gComputerPlayer[0], 1);
        EXPECT_EQ(gCompSide, 3);
        EXPECT_EQ(gCompBuy[0], 0);
        EXPECT_EQ(gCompBuy[1], 0);
        EXPECT_EQ(gCompDeploy[0], 1);
        EXPECT_EQ(gCompDeploy[1], 1);
        EXPECT_EQ(gCustomMap, 1);
    });
    // gCompSide falls from 3 back to 1. The checks after EXIT show that the choices are left in
    // the shared state, and copied to gEmail, on that way out too.
    ClickAt(240, 355); // player 1 back to a human
    ClickAt(440, 385); // EXIT
    BattleSetupScreen();
    EXPECT_EQ(gStopFlag, 1);
    EXPECT_EQ(gCompSide, 1);
    EXPECT_EQ(gEmail.compSide, 1);
}

TEST_F(SetupScreenTest, TheDateAndTheVisibilityStopAtTheirEnds) {
    // Seven clicks take month 5 to 12 and the eighth wraps to 1 without carrying into the year.
    for (int i = 0; i < 8; ++i)
        ClickAt(432, 302); // Next Month from May: January of the same year
    Look([] {
        EXPECT_EQ(gScenario.month, 1);
        EXPECT_EQ(gScenario.year, 70);
    });
    ClickAt(432, 314); // Previous Month: December
    for (int i = 0; i < 3; ++i)
        ClickAt(551, 314); // Previous Decade: 1960, 1950, 1946
    Look([] {
        EXPECT_EQ(gScenario.month, 12);
        EXPECT_EQ(gScenario.year, 46);
    });
    // Years count from 1900: seven clicks take 46 to 116, and the eighth would give 126 but is
    // held at 120. One year back from there is the 119 checked below.
    for (int i = 0; i < 8; ++i)
        ClickAt(551, 302); // Next Decade up to 2020
    ClickAt(563, 302);     // Next Year stays
    ClickAt(563, 314);     // Previous Year
    Look([] {
        EXPECT_EQ(gScenario.year, 119);
        // Set from inside the script because the screen chooses its own visibility on opening.
        // From 98 the first click up reaches 99 and the second must not pass it; the 2 set further
        // down does the same for the lower end, 1.
        gScenario.visibility = 98;
    });
    ClickAt(324, 312);
    ClickAt(324, 312);
    Look([] {
        EXPECT_EQ(gScenario.visibility, 99);
        gScenario.visibility = 2;
    });
    ClickAt(324, 324);
    ClickAt(324, 324);
    Look([] { EXPECT_EQ(gScenario.visibility, 1); });
    Continue();
    BattleSetupScreen();
}

TEST_F(SetupScreenTest, SettingsNationsThatDoNotMeetAreFittedBeforeTheFirstDrawing) {
    // Written after SetUp and before the screen opens, so the screen has to read the settings on
    // opening. Nation 36 cannot be had in 1995, and the date gives way, not the nation.
    ASSERT_TRUE(
        folder.Write("game data/VASKGAME.INI",
                     std::string("[game]\r\nKFVPlayer0=36\r\nKFVPlayer1=7\r\nKFVScenarioYear=95\r\n")));
    // No click comes before this check, so the date seen is the one fitted on entry.
    Look([] {
        EXPECT_EQ(gScenario.month, 9) << "the DDR's last month";
        EXPECT_EQ(gScenario.year, 90);
    });
    Continue();
    BattleSetupScreen();
}

// The sample purchase screens' art: the change-unit background and every button frame of
// "batbut.shp" that the purchase screens draw, each with its five looks.
TEST_F(SetupScreenTest, TheSamplePurchaseArtHasTheFramesItsScreensDraw) {
    int32_t ox = 0, oy = 0;
    CentreLayoutPanes(ox, oy);
    gCurrentPane = 5;
    DrawGraphicsFile("BIGLCD4.SHP");
    // The shapes have to be loaded before the buttons are added, as each button is given
    // gScreenShapes and a frame number in it.
    ASSERT_TRUE(LoadShapeFile("batbut.shp"));
    MenuOpen(&gScreenMenu, 0, 0, -1, "");
    MenuSetActive(&gScreenMenu);
    EXPECT_TRUE(MenuAddButton(&gScreenMenu, 2, 33, 36, gScreenShapes, 5, "%s", "BUY"));
    EXPECT_TRUE(MenuAddButton(&gScreenMenu, 4, 130, 36, gScreenShapes, 5, "%s", "EXIT"));
    EXPECT_TRUE(MenuAddButton(&gScreenMenu, 333, 35, 64, gScreenShapes, 20, "%s", "Information"));
    EXPECT_TRUE(MenuAddButton(&gScreenMenu, 3, 52, 97, gScreenShapes, 40, "%s", "Rifle Company"));
    // One button is redrawn pressed, so the saved picture shows that look beside the other three
    // buttons.
    MenuSetItemState(&gScreenMenu, 4, kItemPressed);
    MenuRedrawItem(&gScreenMenu, 4, 0);
    for (int16_t id : {2, 4, 333, 3}) {
        const MenuItem* item = MenuFindItem(&gScreenMenu, id);
        ASSERT_NE(item, nullptr);
        // The calls above passed a position and no size, so these bounds are what the menu worked
        // out for each button.
        EXPECT_GT(item->x1 - item->x0, 50) << id;
        EXPECT_GE(item->y1 - item->y0, 14) << id;
    }
    // Brings the drawn pane to the screen first, so that the frame saved next contains the
    // buttons.
    RefreshScreenForPane(5);
    EXPECT_FALSE(testkit::SaveLastFrame("sample_purchase_art").empty());
    MenuClose(&gScreenMenu);
}

} // namespace

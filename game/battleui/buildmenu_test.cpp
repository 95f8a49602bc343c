// Deployment driven as a player would through the scripted back end: the deploy phase menu, the
// deployment map on a 160-column map, the scenario editor's use of it and the purchase map view,
// with frames of the screens.
#include "game/battleui/deploy_fixture.h"
#include "game/battleui/screenscript_fixture.h"
#include "game/common/gamemodes.h"
#include "game/map/mapfixture.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/ai/obstacles.h"
#include "game/app/app.h"
#include "game/battleui/buildmenu.h"
#include "game/common/appstate.h"
#include "game/common/battlestate.h"
#include "game/common/gamestate.h"
#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/common/resources.h"
#include "game/common/typerecords.h"
#include "game/common/upcalls.h"
#include "game/files/recorder.h"
#include "game/map/mapview.h"
#include "game/map/terrain.h"
#include "game/map/zoomterrain.h"
#include "game/shell/datapaths.h"
#include "game/shell/hexgeom.h"
#include "game/shell/menu.h"
#include "game/shell/palcycle.h"
#include "platform/winsys/scripted.h"
#include "testkit/calllog.h"

namespace {

namespace sc = winsys::scripted;

class BuildMenu : public DeployMapScreen {
  protected:
    BuildMenu() { buildButtons_ = true; }
};

// The page's actions on hex (20, 10) of side 0 (left edge, limit column 80).
BuildPage PageAt(int16_t x, int16_t y) {
    BuildPage p;
    p.hexX = x;
    p.hexY = y;
    return p;
}

// The result is an index into gLoc, which the tests use to read the field work's shape and
// strength.
int16_t FieldAt(int16_t x, int16_t y) {
    return ObjectOfRangeAt(kObjFieldWorkFirst, kObjFieldWorkLast, x, y);
}

TEST_F(BuildMenu, HalfTestAndItsUserCampaignLimit) {
    gCurrentPlayer = 0;
    // Replaces the fixture's 160 columns; with gCampNum at 0 the limit is then the middle, 100 / 2
    // = 50.
    gMaxX = 100;
    EXPECT_EQ(BuildLimitColumn(0), 50);
    gCampNum = 3;
    // With gCampNum set, the limit comes from the scenario's user value instead of the middle.
    // Column 40 is accepted for player 0 here and for player 1 below, so the limit column itself
    // belongs to both halves.
    gScenario.userCampaignA = 40;
    EXPECT_TRUE(InOwnBuildHalf(40));
    EXPECT_FALSE(InOwnBuildHalf(41));
    gCurrentPlayer = 1;
    gScenario.userCampaignB = 40;
    EXPECT_TRUE(InOwnBuildHalf(40));
    EXPECT_FALSE(InOwnBuildHalf(39));
    EXPECT_FALSE(InOwnBuildHalf(-1)) << "no build hex yet: fails on map side 1";
    gCurrentPlayer = 0;
    EXPECT_TRUE(InOwnBuildHalf(-1)) << "and passes on map side 0";
    // The user value is held inside the map: with 100 columns, 3 is raised to 5 and 98 is lowered
    // to 95.
    gScenario.userCampaignA = 3;
    EXPECT_EQ(BuildLimitColumn(0), 5);
    gScenario.userCampaignA = 98;
    EXPECT_EQ(BuildLimitColumn(0), 95);
    gEditorMode = 1;
    EXPECT_TRUE(InOwnBuildHalf(99)) << "the editor opens both halves";
    gEditorMode = 0;
    gCampNum = 0;
}

TEST_F(BuildMenu, MinefieldStrengthShapesAndPoints) {
    gCurrentPlayer = 0;
    // Each addition costs one point and adds 10 to the strength. Two additions give shape 1427,
    // taking one back gives 1426, and taking back the second removes the object and clears gMine.
    gMineBuy2[0] = 100;
    BuildPage p = PageAt(20, 20);
    ASSERT_TRUE(AddMinefieldAtBuildHex(p));
    ASSERT_TRUE(AddMinefieldAtBuildHex(p));
    const int16_t o = FieldAt(20, 20);
    ASSERT_GE(o, 0);
    EXPECT_EQ(int(gLoc[o].shape0), 1427);
    EXPECT_EQ(int(gLoc[o].hidden), 1);
    ASSERT_TRUE(SubtractMinefieldAtBuildHex(p));
    EXPECT_EQ(int(gLoc[o].shape0), 1426);
    ASSERT_TRUE(SubtractMinefieldAtBuildHex(p));
    EXPECT_EQ(int(gLoc[o].x), -1) << "taken off the map";
    EXPECT_EQ(gMine[HexIndex(20, 20)], 0);
    EXPECT_EQ(gMineBuy2[0], 100) << "every point came back";
    // Ninety additions reach 900; the ninety-first spends nothing.
    for (int k = 0; k < 90; ++k)
        ASSERT_TRUE(AddMinefieldAtBuildHex(p)) << k;
    // A minefield's strength is kept in direction1. The 90 additions cost 90 of the 100 points, so
    // 10 are left when the next one is refused.
    EXPECT_EQ(int(gLoc[FieldAt(20, 20)].direction1), 900);
    EXPECT_EQ(int(gLoc[FieldAt(20, 20)].shape0), 1429);
    EXPECT_FALSE(AddMinefieldAtBuildHex(p));
    EXPECT_EQ(gMineBuy2[0], 10);
    // Nothing without points, nothing on the other half or in column 0.
    gMineBuy2[0] = 0;
    BuildPage q = PageAt(22, 20);
    EXPECT_FALSE(AddMinefieldAtBuildHex(q));
    gMineBuy2[0] = 5;
    // Column 81 of 160 is one past the limit column 80.
    BuildPage far = PageAt(int16_t(gMaxX / 2 + 1), 20);
    EXPECT_FALSE(AddMinefieldAtBuildHex(far));
    // Column 0 lies in side 0's own half, so it is not the half test that refuses it.
    BuildPage border = PageAt(0, 20);
    EXPECT_FALSE(AddMinefieldAtBuildHex(border));
    EXPECT_EQ(gMineBuy2[0], 5);
}

TEST_F(BuildMenu, WireAndMinesExcludeEachOtherAndTeethLevelABuilding) {
    gCurrentPlayer = 0;
    // The points check the refusals too: 10, less one each for the first mine, the wire, the
    // second mine and the teeth, plus one for the wire taken back, gives the 7 expected below.
    gMineBuy2[0] = 10;
    BuildPage mined = PageAt(20, 20), wired = PageAt(22, 20), manned = PageAt(10, 10);
    ASSERT_TRUE(AddMinefieldAtBuildHex(mined));
    EXPECT_FALSE(AddWireAtBuildHex(mined));
    ASSERT_TRUE(AddWireAtBuildHex(wired));
    EXPECT_EQ(gWire[HexIndex(22, 20)], 1);
    EXPECT_FALSE(AddMinefieldAtBuildHex(wired));
    // A unit's hex refuses wire but takes mines and teeth.
    std::memset(gHexOccupancy, 0, sizeof gHexOccupancy);
    // Occupancy is written by hand after the array is cleared, so this is the one hex the calls
    // see as manned.
    gHexOccupancy[HexIndex(10, 10)] = 1;
    EXPECT_FALSE(AddWireAtBuildHex(manned));
    EXPECT_TRUE(AddMinefieldAtBuildHex(manned));
    EXPECT_TRUE(AddDragonsTeethAtBuildHex(manned));
    ASSERT_TRUE(RemoveWireAtBuildHex(wired));
    EXPECT_EQ(gWire[HexIndex(22, 20)], 0);
    EXPECT_EQ(gMineBuy2[0], 7);
    // Dragon's teeth in a building hex level it.
    BuildPage house = PageAt(24, 20);
    gBlock[HexIndex(24, 20)].flags = kHexBuilding | kHexPavedRoad;
    gPaved[HexIndex(24, 20)] = 5;
    ASSERT_TRUE(AddDragonsTeethAtBuildHex(house));
    EXPECT_EQ(uint32_t(gBlock[HexIndex(24, 20)].flags), 2u);
    // The paved tile set above goes together with the building.
    EXPECT_EQ(gPaved[HexIndex(24, 20)], kNoTile);
    ASSERT_TRUE(SubtractDragonsTeethAtBuildHex(house));
    EXPECT_EQ(gDragon[HexIndex(24, 20)], 0);
}

TEST_F(BuildMenu, TrenchesOfTheMapGiveAPointBackAndLinesStopWithThePoints) {
    gCurrentPlayer = 0;
    // With no points to start and the trench flag written directly, the point found afterwards
    // must come from removing a trench that was not bought.
    gMineBuy2[0] = 0;
    BuildPage p = PageAt(30, 20);
    gBlock[HexIndex(30, 20)].flags |= kHexTrench;
    ASSERT_TRUE(RemoveFireTrenchAtBuildHex(p));
    EXPECT_EQ(gMineBuy2[0], 1) << "a trench that came with the map";
    EXPECT_EQ(uint32_t(gBlock[HexIndex(30, 20)].flags) & kHexTrench, 0u);
    // One point left: a line of new trench hexes stops where it runs out and ends trench laying.
    ToggleTrenchLaying(p);
    ASSERT_TRUE(p.trenchMode);
    // The first click sets the start and the second lays the line to its end. Columns 30 to 36
    // need more than the single point held, so the points reach 0 on the way.
    TrenchClick(p, 30, 20);
    TrenchClick(p, 36, 20);
    EXPECT_FALSE(p.trenchMode);
    EXPECT_EQ(gMineBuy2[0], 0);
    EXPECT_EQ(p.hexX, 36) << "the end hex becomes the build hex";
    ToggleTrenchLaying(p);
    EXPECT_FALSE(p.trenchMode) << "arming needs a point";
}

TEST_F(BuildMenu, ScriptedSession) {
    gCurrentPlayer = 0;
    gViewSide = 0;
    gMineBuy2[0] = 6;
    gCursorX = 20;
    gCursorY = 16;
    // The steps are queued here and run once RunSession opens the screen; RunSession also checks
    // that none is left over.
    Then([] { CentreViewOnHex(20, 16, false, 0); });
    ThenWaitFor(2);
    SnapshotScreen("buildmenu_open_640", 0);
    Then([] {
        ExpectGoldenFrame("buildmenu_open_640");
        EXPECT_TRUE(Shown("BUILD"));
        EXPECT_TRUE(Shown("MOVE CURSOR TO BUILD HEX"));
        EXPECT_TRUE(Shown("Build Points 6"));
        sc::Char('6'); // the cursor one hex east becomes the build hex
    });
    ThenClickButton(2);
    ThenClickButton(2);
    Then([] {
        EXPECT_EQ(gMineBuy2[0], 4);
        // gMine is 1 after two additions: it marks the hex as mined and does not count strength.
        EXPECT_EQ(gMine[HexIndex(21, 16)], 1);
        sc::Char('6');
    });
    ThenClickButton(11);
    Then([] {
        EXPECT_EQ(gWire[HexIndex(22, 16)], 1);
        sc::Char('3');
    });
    ThenClickButton(4);
    // The hex is read from the cursor, wherever the 3 key took it, so the test does not depend on
    // the direction of that step.
    Then([] { EXPECT_EQ(gDragon[HexIndex(gCursorX, gCursorY)], 1); });
    ThenClickButton(9);
    SnapshotScreen("buildmenu_trench_640", 0);
    Then([] {
        // The 6 points less two for mines, one for wire and one for teeth leave 2; arming trench
        // laying is free.
        EXPECT_TRUE(Shown("Laying Trenches - select start & end points"));
        EXPECT_TRUE(Shown("Build Points 2"));
    });
    ThenClickButton(8);
    RunSession([] { BuildMenuScreen(); });
    // Leaving with trench laying armed but no line clicked spends nothing.
    EXPECT_EQ(gMineBuy2[0], 2);
}

} // namespace

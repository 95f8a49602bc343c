// Way-point routes: the arrival test and the drawing of routes, and the deployment helpers.
#include <gtest/gtest.h>

#include "game/ai/aifixture.h"
#include "game/ai/deployhelpers.h"
#include "game/ai/waypoints.h"
#include "game/forces/oobfile.h"
#include "game/shell/hexgeom.h"

namespace {

using namespace aitest;

class WayPointsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetAiBattle(60, 60);
        PutFormation(3, 0, 10);
        SetWayPoint(3, 0, 30, 30);
        SetWayPoint(3, 1, 40, 30);
        SetWayPoint(3, 124, 50, 50);
        gCurrentPlayer = 0;
    }
    static UnitRecord& Member(int16_t i, int16_t x, int16_t y) {
        UnitRecord& u = PutUnit(i, 0, 13, x, y);
        u.formation = 3;
        return u;
    }
};

TEST_F(WayPointsTest, TheRouteAdvancesWhenTheFormationHasGathered) {
    Member(10, 30, 26); // 4 hexes off
    Member(11, 30, 34); // 4 hexes off
    Member(12, 31, 30);
    Member(13, 30, 46); // 16 hexes off: within 4 + 3 x 4
    AdvanceWayPoints(3);
    EXPECT_EQ(WayX(3, 0), 40);
    EXPECT_EQ(WayX(3, 123), 50);
    EXPECT_EQ(WayX(3, 124), -1) << "the last slot is emptied";
    EXPECT_EQ(WayY(3, 124), -1);
}

TEST_F(WayPointsTest, AStragglerHoldsTheRouteUnlessAUnitStandsOnAFieldHex) {
    Member(10, 30, 26);
    Member(13, 30, 47); // 17 hexes off: beyond 4 + 4
    AdvanceWayPoints(3);
    EXPECT_EQ(WayX(3, 0), 30);
    Hex(30, 47).flags = kHexField;
    AdvanceWayPoints(3);
    EXPECT_EQ(WayX(3, 0), 40);
}

// Only a unit less than 5 hexes from the way-point widens the allowance by 4: with one at 4 hexes the
// other may stand 8 off, with one at 5 it may not.
TEST_F(WayPointsTest, OnlyUnitsWithinFourHexesWidenTheAllowance) {
    for (auto [near, advances] : {std::pair<int16_t, bool>{4, true}, {5, false}}) {
        SetUp();
        Member(10, int16_t(30 + near), 30);
        Member(11, 22, 30); // 8 hexes off
        AdvanceWayPoints(3);
        EXPECT_EQ(WayX(3, 0), advances ? 40 : 30) << "the nearer unit " << near << " hexes off";
    }
}

TEST_F(WayPointsTest, AFormationWithNoCountedUnitKeepsItsRoute) {
    Member(10, 50, 50).speed = 5;                 // too slow to count
    Member(11, 50, 50).status = kStatusDestroyed; // gone
    PutUnit(12, 1, 13, 30, 30).formation = 3;     // the other side's
    AdvanceWayPoints(3);
    EXPECT_EQ(WayX(3, 0), 30);
    EXPECT_EQ(WayX(3, 1), 40);
}

TEST_F(WayPointsTest, DrawingReturnsTheNextSlotAcrossGapsAndStartsAtTheCarrier) {
    ClearWayPoints(3);
    PutUnit(10, 0, kClassHq, -1, -1).formation = 3;
    EXPECT_EQ(DrawWayPoints(10, 10, 3), 0) << "an empty route: the first click goes to slot 0";
    SetWayPoint(3, 0, 20, 20);
    SetWayPoint(3, 1, 22, 20);
    SetWayPoint(3, 2, 24, 20);
    SetWayPoint(3, 3, 0, 5); // on the outer ring: a gap
    SetWayPoint(3, 4, 26, 20);
    EXPECT_EQ(DrawWayPoints(10, 10, 3), 5) << "an HQ with no hex: the line starts at the first way-point";
    for (int k = 0; k < kWayPointsPerFormation; ++k)
        SetWayPoint(3, k, 10, int16_t(10 + k % 20));
    EXPECT_EQ(DrawWayPoints(10, 10, 3), 124) << "a full route keeps taking its last slot";
}

class DeployHelpersTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetAiBattle(30, 30); }
};

TEST_F(DeployHelpersTest, CrowdedHexesLoseTheirLowestIndexedUnitsToTheFirstNeighbour) {
    for (int16_t u = 0; u < 4; ++u)
        PutUnit(u, 0, 1, 10, 10);
    PutUnit(4, 0, 1, 20, 20);
    PutUnit(5, 0, 1, 20, 20);
    PutUnit(6, 0, 1, 20, 20);
    Hex(11, 10).flags = kHexWater; // east is water: the next direction, south-east, is taken
    SpreadStackedUnits(0);
    int16_t sx = 0, sy = 0;
    HexStep(1, 1, 10, 10, sx, sy);
    EXPECT_EQ(int(gLoc[0].x), sx);
    EXPECT_EQ(int(gLoc[0].y), sy);
    EXPECT_EQ(int(gLoc[1].x), sx) << "four on a hex: the two lowest move";
    EXPECT_EQ(int(gLoc[2].x), 10);
    EXPECT_EQ(int(gLoc[3].x), 10);
    EXPECT_EQ(int(gLoc[4].x), 21) << "three on a hex: the lowest moves east";
    EXPECT_EQ(int(gLoc[5].x), 20);
}

TEST_F(DeployHelpersTest, LandUnitsWalkOffWaterTowardTheirHomeEdge) {
    gScenario.mapSide[1] = 1;
    for (int16_t x = 10; x <= 14; ++x)
        Hex(x, 5).flags = kHexWater;
    Hex(12, 5).flags |= kHexWoodBridge;
    PutUnit(0, 1, 13, 10, 5);               // home edge to the east: walks to the bridge
    PutUnit(1, 0, 13, 14, 5);               // home edge to the west: walks past the bridge? no, stops on it
    PutUnit(2, 0, 33, 11, 5).swimSpeed = 4; // a swimmer of an assault in a beach battle stays
    gBeach = 1;
    gScenario.mission[0] = kMissionAssault;
    MoveUnitsOffWater(1);
    EXPECT_EQ(int(gLoc[0].x), 12);
    MoveUnitsOffWater(0);
    EXPECT_EQ(int(gLoc[1].x), 12);
    EXPECT_EQ(int(gLoc[2].x), 11);
    gBeach = 0;
}

// The placement of a gun or mortar does not look at water, and one left on deep water drowns before
// the first turn: it walks off as the other land units do.
TEST_F(DeployHelpersTest, GunsAndMortarsWalkOffWaterToo) {
    gScenario.mapSide[0] = 0;
    for (int16_t x = 8; x <= 12; ++x) {
        Hex(x, 6).flags = kHexWater;
        Hex(x, 6).elevation = -3;
    }
    PutUnit(0, 0, 5, 10, 6);   // Mortar
    PutUnit(1, 0, 152, 12, 6); // Heavy Mortar
    PutUnit(2, 0, 9, 9, 6);    // Field Gun
    ASSERT_EQ(classCategory[5], 3);
    MoveUnitsOffWater(0);
    for (int16_t u = 0; u < 3; ++u)
        EXPECT_EQ(int(gLoc[u].x), 7) << "unit " << u << " on the first dry hex toward its home edge";
}

// A row of water up to the edge: the walk ends on its last hex inside the map, the width's last
// column or column 1.
TEST_F(DeployHelpersTest, AWalkAlongWaterToTheEdgeEndsOnTheMap) {
    gScenario.mapSide[0] = 0;
    gScenario.mapSide[1] = 1;
    for (int16_t x = 0; x < 30; ++x)
        if (x <= 5 || x >= 24) Hex(x, 8).flags = kHexWater;
    PutUnit(0, 1, 13, 25, 8);
    PutUnit(1, 0, 13, 4, 8);
    MoveUnitsOffWater(1);
    MoveUnitsOffWater(0);
    EXPECT_EQ(int(gLoc[0].x), 29);
    EXPECT_EQ(int(gLoc[1].x), 1);
}

TEST_F(DeployHelpersTest, FormationTypeComesFromTheOobEntryOrIsPlatoon) {
    gForm[2].oobFormation = 0;
    EXPECT_EQ(FormationOobType(2), 1);
    gForm[2].oobFormation = 7;
    SetOobByte(gOobImage, kOobFormType, 7, 2);
    EXPECT_EQ(FormationOobType(2), 2);
    EXPECT_EQ(FormationOobType(-1), 1);
}

} // namespace

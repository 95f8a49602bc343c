#include "game/turn/movestep.h"

#include <gtest/gtest.h>

#include "game/common/typerecords.h"
#include "game/shell/hexgeom.h"
#include "game/turn/turnfixture.h"
#include "testkit/scripted_random.h"

namespace {

using namespace turntest;

bool At(int16_t unit, int16_t x, int16_t y) {
    return gLoc[unit].x == x && gLoc[unit].y == y;
}

class MoveStepTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetTurnBattle(); }
};

TEST_F(MoveStepTest, AStepPaysItsCostAndFacesItsWay) {
    UnitRecord& u = PutUnit(0, 0, 13, 20, 20);
    ASSERT_EQ(MoveUnitOneHex(21, 20, 0, 2, 0, 1, 0), 1);
    EXPECT_TRUE(At(0, 21, 20));
    EXPECT_EQ(u.movesUsed, 2);
    EXPECT_EQ(u.hexesMoved, 1);
    EXPECT_EQ(u.moveDirection, 0);
    EXPECT_EQ(+gLoc[0].direction0, 0);
    EXPECT_EQ(+u.hullBearing, 0);
    // Toward a hex further off it takes the direction toward it.
    ASSERT_EQ(MoveUnitOneHex(21, 30, 0, 2, 0, 1, 0), 1);
    EXPECT_EQ(u.moveDirection, 2); // south-west: 3 when x0 >= x1, turned diagonal
    EXPECT_EQ(+u.hullBearing, 117);
}

// The unit is checked before anything of it is read or written.
TEST_F(MoveStepTest, AnIndexOutsideTheUnitsIsRefused) {
    PutUnit(0, 0, 13, 20, 20);
    EXPECT_EQ(MoveUnitOneHex(21, 20, -1, 2, 0, 1, 0), 0);
    EXPECT_EQ(MoveUnitOneHex(21, 20, 1, 2, 0, 1, 0), 0);
    EXPECT_EQ(MoveUnitOneHex(21, 20, 1000, 2, 0, 1, 0), 0);
    EXPECT_EQ(MoveUnitOneHex(21, 20, 32000, 2, 0, 1, 0), 0);
    EXPECT_EQ(gUnit[1].inUse, 0);
}

TEST_F(MoveStepTest, PinnedFootNeverMovesAndEdgesAndHaltsStop) {
    UnitRecord& u = PutUnit(0, 0, 1, 20, 20);
    u.status = kStatusPinned;
    EXPECT_EQ(MoveUnitOneHex(21, 20, 0, 2, 0, 1, 0), 0);
    EXPECT_TRUE(At(0, 20, 20));
    UnitRecord& tank = PutUnit(1, 0, 13, 10, 10);
    tank.status = kStatusPinned;
    EXPECT_EQ(MoveUnitOneHex(11, 10, 1, 2, 0, 1, 0), 1);
    tank.status = kStatusAbandoned;
    EXPECT_EQ(MoveUnitOneHex(12, 10, 1, 2, 0, 1, 0), 0);
    // On the outer ring nothing moves.
    PutUnit(2, 0, 13, 0, 15);
    EXPECT_EQ(MoveUnitOneHex(1, 15, 2, 2, 0, 1, 0), 0);
    // The computer's halt holds its units unless told to ignore it; people's units ignore it.
    UnitRecord& c = PutUnit(3, 1, 13, 30, 30);
    c.aiHandled = 1;
    gCompSide = 1;
    EXPECT_EQ(MoveUnitOneHex(31, 30, 3, 2, 0, 0, 0), 0);
    EXPECT_EQ(MoveUnitOneHex(31, 30, 3, 2, 0, 1, 0), 1);
    UnitRecord& h = PutUnit(4, 0, 13, 30, 10);
    h.aiHandled = 1;
    EXPECT_EQ(MoveUnitOneHex(31, 10, 4, 2, 0, 0, 0), 1);
}

TEST_F(MoveStepTest, PlannedMissionsEndAndOnlyStabilisedGunsKeepTheirTarget) {
    UnitRecord& u = PutUnit(0, 0, 13, 20, 20);
    u.fireOrder = 1002;
    u.targetX = 30;
    u.targetY = 31;
    u.spotter = 7;
    u.rangingCount = 3;
    MoveUnitOneHex(21, 20, 0, 2, 0, 1, 0);
    EXPECT_EQ(+u.fireOrder, kNoFireOrder);
    EXPECT_EQ(u.targetX, 0);
    EXPECT_EQ(u.targetY, 0);
    EXPECT_EQ(+u.spotter, kNoUnit);
    EXPECT_EQ(u.rangingCount, 0);
    u.fireOrder = 5;
    MoveUnitOneHex(22, 20, 0, 2, 0, 1, 0);
    EXPECT_EQ(+u.fireOrder, kNoFireOrder);
    u.fireOrder = 5;
    u.stabiliser = 2;
    MoveUnitOneHex(23, 20, 0, 2, 0, 1, 0);
    EXPECT_EQ(+u.fireOrder, 5);
    // A fighter-bomber keeps its planned strike on the move.
    UnitRecord& plane = PutUnit(1, 0, 44, 10, 10);
    plane.fireOrder = 1001;
    plane.stabiliser = 1;
    MoveUnitOneHex(11, 10, 1, 2, 0, 1, 0);
    EXPECT_EQ(+plane.fireOrder, 1001);
}

// A unit never steps back the way it came unless that hex is its goal.
TEST_F(MoveStepTest, NoDoublingBack) {
    UnitRecord& u = PutUnit(0, 0, 1, 20, 20);
    u.moveDirection = 3; // came from the east
    ASSERT_EQ(MoveUnitOneHex(23, 20, 0, 2, 0, 1, 0), 1);
    EXPECT_FALSE(At(0, 21, 20));
    EXPECT_EQ(HexDistance(gLoc[0].x, gLoc[0].y, 20, 20), 1);
    PutUnit(1, 0, 1, 10, 10).moveDirection = 3;
    ASSERT_EQ(MoveUnitOneHex(11, 10, 1, 2, 0, 1, 0), 1);
    EXPECT_TRUE(At(1, 11, 10));
}

// With full points a unit may enter one hex costing up to 79 whatever its allowance; the next step
// is refused. 80 is too dear.
TEST_F(MoveStepTest, TheFirstStepMayCostUpToSeventyNine) {
    auto crowd = [](int16_t first, int count, int16_t x, int16_t y) {
        for (int16_t i = 0; i < count; ++i)
            PutUnit(int16_t(first + i), 0, 1, x, y);
    };
    gWire[HexIndex(21, 20)] = 1;
    UnitRecord& truck = PutUnit(0, 0, 27, 20, 20); // wire 60 + clear 3
    crowd(10, 16, 21, 20);                         // + 16 units on the hex
    ASSERT_EQ(MoveCost(21, 20, 0, 1), 79 - 16);
    ASSERT_EQ(MoveUnitOneHex(21, 20, 0, 2, 0, 1, 0), 1);
    EXPECT_EQ(truck.movesUsed, 79);
    EXPECT_EQ(MoveUnitOneHex(22, 20, 0, 2, 0, 1, 0), 0);

    gWire[HexIndex(21, 30)] = 1;
    Hex(20, 29).flags = Hex(20, 31).flags = kHexImpassable; // no way round
    PutUnit(1, 0, 27, 20, 30);
    crowd(30, 17, 21, 30);
    EXPECT_EQ(MoveUnitOneHex(21, 30, 1, 2, 0, 1, 0), 0);
    EXPECT_TRUE(At(1, 20, 30));
}

// The detour counter: while it is 0..2 only hexes below 2 points are taken on the way, 3..5 below
// 4, from 6 below 10; the goal is taken at any cost the points allow.
TEST_F(MoveStepTest, DetourCostLimits) {
    struct Case {
        const char* name;
        uint8_t unitClass;
        int16_t fewerDetours;
        uint8_t suppression;
        uint32_t direct, sides;
        bool goalIsNext;
        int16_t endX, endY; // -1: did not move; -2: onto one of the sides
    };
    const Case cases[] = {
        {"suppressed squad: open ground after the first three tries", 1, 2, 10, 0, 0, false, 21, 20},
        {"suppressed squad: a road at once", 1, 2, 10, kHexRoad, 0, false, 21, 20},
        {"detours 1: mud ahead (4), open sides (2)", 1, 1, 0, kHexMud, 0, false, -2, -2},
        {"detours 2: mud ahead taken", 1, 2, 0, kHexMud, 0, false, 21, 20},
        {"detours 1: mud everywhere taken on the second direct try", 1, 1, 0, kHexMud, kHexMud, false, 21,
         20},
        {"detours 2: a hedgerow tank (11) refused everywhere", 13, 2, 0, kHexHedgerow, kHexHedgerow, false,
         -1, -1},
        {"detours 2: a hedgerow tank (11) onto its goal", 13, 2, 0, kHexHedgerow, kHexHedgerow, true, 21, 20},
    };
    for (const Case& c : cases) {
        ResetTurnBattle();
        SeedRandom(3);
        UnitRecord& u = PutUnit(0, 0, c.unitClass, 20, 20);
        u.suppression = c.suppression;
        u.speed = 30;
        Hex(21, 20).flags = c.direct;
        Hex(20, 19).flags = c.sides; // north-east of (20,20)
        Hex(20, 21).flags = c.sides; // south-east
        const int16_t goalX = c.goalIsNext ? 21 : 25;
        const int16_t moved = MoveUnitOneHex(goalX, 20, 0, c.fewerDetours, 0, 1, 0);
        if (c.endX == -1) {
            EXPECT_EQ(moved, 0) << c.name;
            EXPECT_TRUE(At(0, 20, 20)) << c.name;
        } else if (c.endX == -2) {
            EXPECT_EQ(moved, 1) << c.name;
            EXPECT_TRUE(At(0, 20, 19) || At(0, 20, 21)) << c.name;
        } else {
            EXPECT_EQ(moved, 1) << c.name;
            EXPECT_TRUE(At(0, c.endX, c.endY)) << c.name;
        }
    }
}

// With fewerDetours 2 a step tries the direct direction and the two beside it once each, the
// order of the two by one draw; nine, six and three tries in all for 0, 1 and 2.
TEST_F(MoveStepTest, TriesAndTheirDraws) {
    for (int16_t fewer : {0, 1, 2}) {
        ResetTurnBattle();
        PutUnit(0, 0, 13, 20, 20);
        for (int16_t d = 0; d < 6; ++d) {
            int16_t x, y;
            HexStep(d, 1, 20, 20, x, y);
            Hex(x, y).flags = kHexHedgerow;
        }
        std::vector<testkit::ScriptedDraw> script;
        for (int i = 0; i < 3 - fewer; ++i)
            script.push_back(testkit::Below(2, i % 2));
        testkit::ScriptedRandom random(script);
        EXPECT_EQ(MoveUnitOneHex(25, 20, 0, fewer, 0, 1, 0), 0);
        EXPECT_EQ(random.Errors(), "") << "fewerDetours " << fewer;
    }
}

TEST_F(MoveStepTest, ReversingKeepsTheFacingAndPaysThreeTimes) {
    UnitRecord& u = PutUnit(0, 0, 13, 20, 20);
    gLoc[0].direction0 = 0;
    u.moveDirection = 9;
    u.hullBearing = 0;
    ASSERT_EQ(MoveUnitOneHex(19, 20, 0, 1, 0, 1, 1), 1);
    EXPECT_TRUE(At(0, 19, 20));
    EXPECT_EQ(u.movesUsed, 6);
    EXPECT_EQ(+gLoc[0].direction0, 0);
    EXPECT_EQ(+u.hullBearing, 0);
    EXPECT_EQ(u.moveDirection, 9);
}

// An air unit sets off no mines or charges and takes no wire casualties.
TEST_F(MoveStepTest, AnAirUnitPassesOverMinesAndWire) {
    UnitRecord& plane = PutUnit(0, 0, 44, 20, 20);
    gMine[HexIndex(21, 20)] = 1;
    PutObstacleMarker(5221, 21, 20, 30, 1);
    gWire[HexIndex(20, 20)] = 1;
    ASSERT_EQ(MoveUnitOneHex(21, 20, 0, 2, 0, 1, 0), 1);
    EXPECT_EQ(+gLoc[5221].direction1, 30);
    EXPECT_EQ(gMineDetect[HexIndex(21, 20)], 0);
    EXPECT_EQ(plane.men, 5);
    EXPECT_EQ(plane.movesUsed, 1);
}

// Leaving a minefield sets it off again; an immobilised vehicle stays where it was, but the step
// counts as made.
TEST_F(MoveStepTest, LeavingAMinefieldCanStopTheStep) {
    UnitRecord& u = PutUnit(0, 0, 13, 20, 20);
    u.size = 8; // armour 8: immobilised, never destroyed
    u.hexesMoved = 2;
    gMine[HexIndex(20, 20)] = 1;
    PutObstacleMarker(5221, 20, 20, 60, 1);
    EXPECT_EQ(MoveUnitOneHex(21, 20, 0, 2, 0, 1, 0), 1);
    EXPECT_TRUE(At(0, 20, 20));
    EXPECT_EQ(u.speed, 0);
    EXPECT_EQ(+gLoc[5221].direction1, 59);
}

// Entering a victory hex of the other side takes it; a broken unit or an aircraft does not.
TEST_F(MoveStepTest, EnteringAnEnemyVictoryHexTakesIt) {
    gScenario.vhX[3] = 21;
    gScenario.vhY[3] = 20;
    gScenario.vhOwner[3] = 1;
    gScenario.vhX[4] = 21;
    gScenario.vhY[4] = 20;
    gScenario.vhOwner[4] = 2;
    UnitRecord& u = PutUnit(0, 0, 13, 20, 20);
    u.status = kStatusRetreating;
    MoveUnitOneHex(21, 20, 0, 2, 0, 1, 0);
    EXPECT_EQ(gScenario.vhOwner[3], 1);
    PutUnit(1, 0, 44, 20, 21);
    MoveUnitOneHex(21, 20, 1, 2, 0, 1, 0);
    EXPECT_EQ(gScenario.vhOwner[3], 1);
    PutUnit(2, 0, 1, 22, 20);
    gUndoMove.unit = 2;
    MoveUnitOneHex(21, 20, 2, 2, 0, 1, 0);
    EXPECT_EQ(gScenario.vhOwner[3], 0);
    EXPECT_EQ(gScenario.vhOwner[4], 0);
    EXPECT_EQ(gUndoMove.unit, kNoUnit);
    EXPECT_EQ(+gLoc[kObjFlagFirst + 3].x, 21);
    EXPECT_EQ(+gLoc[kObjFlagFirst + 4].y, 20);
}

TEST_F(MoveStepTest, TheMoverSeesTheFirstUnitOfTheHexItEnters) {
    PutUnit(0, 0, 13, 20, 20);
    PutUnit(7, 1, 1, 21, 20);
    PutUnit(8, 1, 1, 21, 20);
    MoveUnitOneHex(21, 20, 0, 2, 0, 1, 0);
    EXPECT_EQ(gLosList[0][7], 1);
    EXPECT_EQ(gLosList[0][8], 0);
    // A wreck of a lower slot on the hex is no unit to meet: the hidden enemy behind it is seen.
    ResetTurnBattle();
    PutUnit(0, 0, 13, 20, 20);
    PutUnit(3, 1, 13, 21, 20).status = kStatusDestroyed;
    PutUnit(7, 1, 1, 21, 20);
    gLoc[7].hidden = 1;
    MoveUnitOneHex(21, 20, 0, 2, 0, 1, 0);
    EXPECT_EQ(gLosList[0][3], 0);
    EXPECT_EQ(gLosList[0][7], 1);
}

TEST_F(MoveStepTest, TrenchesDigTheUnitIn) {
    UnitRecord& u = PutUnit(0, 0, 1, 20, 20);
    u.dugIn = 1;
    Hex(21, 20).flags = kHexTrench;
    MoveUnitOneHex(21, 20, 0, 2, 0, 1, 0);
    EXPECT_EQ(u.dugIn, 1);
    MoveUnitOneHex(22, 20, 0, 2, 0, 1, 0);
    EXPECT_EQ(u.dugIn, 0);
    Hex(23, 20).flags = kHexTrench;
    u.landingPending = 2;
    MoveUnitOneHex(23, 20, 0, 2, 0, 1, 0);
    EXPECT_EQ(u.dugIn, 0);
}

// The turret of a computer unit follows its target when stabilised, else the hull.
TEST_F(MoveStepTest, TheComputersTurretsFollowTheirTargets) {
    gCompSide = 0;
    UnitRecord& u = PutUnit(0, 0, 13, 20, 20);
    gLoc[0].shape1 = 200;
    PutUnit(1, 1, 13, 20, 30);
    u.fireOrder = 1;
    u.stabiliser = 1;
    MoveUnitOneHex(21, 20, 0, 2, 0, 1, 0);
    // Turned as the step begins, from the hex it leaves.
    EXPECT_EQ(+gLoc[0].direction1, HexDirectionToward(nullptr, 20, 20, 20, 30));
    EXPECT_EQ(+u.turretBearing, HexBearing(20, 20, 20, 30));
    u.stabiliser = 0;
    MoveUnitOneHex(22, 20, 0, 2, 0, 1, 0);
    EXPECT_EQ(+gLoc[0].direction1, 0);
    EXPECT_EQ(+u.turretBearing, 0);
    // A people's unit keeps its turret.
    gCompSide = 2;
    gLoc[0].direction1 = 4;
    MoveUnitOneHex(22, 21, 0, 2, 0, 1, 0);
    EXPECT_EQ(+gLoc[0].direction1, 4);
}

} // namespace

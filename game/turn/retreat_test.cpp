#include "game/turn/retreat.h"

#include <gtest/gtest.h>

#include "game/shell/hexgeom.h"
#include "game/turn/pathfind.h"
#include "game/turn/turnfixture.h"

namespace {

using namespace turntest;

bool At(int16_t unit, int16_t x, int16_t y) {
    return gLoc[unit].x == x && gLoc[unit].y == y;
}

class RetreatTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetTurnBattle();
        gCombatOccurred = 0;
        gStopFiring = 0;
    }
};

// A Ready squad that has lost 12 men pays 6 shots per slot for the losses and 1 for the flight,
// flees one hex in its retreat direction, and is Retreating: RandomBelow(100) is always above its
// morale 90 less 8 x 12.
TEST_F(RetreatTest, PanicFlightOfASquad) {
    UnitRecord& u = PutUnit(0, 0, 1, 20, 20);
    u.damage = 12;
    u.morale = 90;
    std::snprintf(u.name, sizeof u.name, "Rifles");
    UnitRecord& e = PutUnit(1, 1, 13, 21, 20);
    std::snprintf(e.name, sizeof e.name, "Panther");
    TextCapture texts;
    PanicRetreat(0, 1, 1);
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(u.shots[s], 7) << s;
    EXPECT_EQ(u.rangingCount, 0);
    const int16_t dir = gLoc[0].direction0;
    int16_t x, y;
    HexStep(dir, 1, 20, 20, x, y);
    EXPECT_TRUE(At(0, x, y));
    EXPECT_EQ(u.moveDirection, dir);
    EXPECT_EQ(u.hexesMoved, 0);
    EXPECT_EQ(u.status, kStatusRetreating);
    EXPECT_EQ(gCombatOccurred, 1);
    EXPECT_EQ(gStopFiring, 1);
    EXPECT_TRUE(texts.Saw("Rifles retreats in panic from Panther!")) << texts.All();
}

// A dug-in unit stays in its hole unless the enemy is adjacent.
TEST_F(RetreatTest, ADugInUnitStaysUnlessTheEnemyIsNext) {
    UnitRecord& u = PutUnit(0, 0, 1, 20, 20);
    u.dugIn = 1;
    u.damage = 12;
    u.morale = 90;
    PutUnit(1, 1, 13, 22, 20);
    PanicRetreat(0, 2, 1);
    EXPECT_TRUE(At(0, 20, 20));
    EXPECT_EQ(u.shots[0], 6); // the losses only
    EXPECT_GT(u.suppression, 0);
    PanicRetreat(0, 1, 1);
    EXPECT_FALSE(At(0, 20, 20));
}

// A gun or vehicle with somewhere to go is shaken but stays; an aircraft is only shaken too.
TEST_F(RetreatTest, VehiclesAndAircraftDoNotFlee) {
    UnitRecord& t = PutUnit(0, 0, 13, 20, 20);
    PutUnit(1, 1, 13, 21, 20);
    PanicRetreat(0, 1, 1);
    EXPECT_TRUE(At(0, 20, 20));
    EXPECT_EQ(t.shots[0], 1);
    UnitRecord& p = PutUnit(2, 0, 44, 10, 10);
    PanicRetreat(2, 1, 1);
    EXPECT_TRUE(At(2, 10, 10));
    EXPECT_EQ(p.shots[0], 0);
}

// With nowhere to go a broken squad faces the surrender check: badly hurt, it disperses.
TEST_F(RetreatTest, NoWayOutMeansTheSurrenderCheck) {
    UnitRecord& u = PutUnit(0, 0, 1, 20, 20);
    u.men = 1;
    u.damage = 6;
    u.morale = 95;
    u.crewed = 0;
    int destroyed = 0;
    SeedRandom(2);
    for (int i = 0; i < 20 && !destroyed; ++i) {
        u.status = kStatusReady;
        PanicRetreat(0, 1, -1); // no enemy on the map: no retreat direction
        destroyed = u.status >= kStatusDestroyed;
    }
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(At(0, 20, 20) || gLoc[0].x == -1);
}

TEST_F(RetreatTest, ReversingOneHexBack) {
    UnitRecord& t = PutUnit(0, 0, 13, 20, 20);
    gLoc[0].direction0 = 0;
    TextCapture texts;
    ReverseVehicle(0, 0, true);
    EXPECT_TRUE(At(0, 19, 20));
    EXPECT_EQ(+gLoc[0].direction0, 0);
    EXPECT_EQ(t.movesUsed, 6);
    EXPECT_TRUE(texts.Saw("Unit 0 reversing...\n")) << texts.All();
    EXPECT_FALSE(texts.Saw("Unit 0 could not reverse! \n"));
    // Into impassable ground it cannot.
    Hex(18, 20).flags = kHexImpassable;
    ReverseVehicle(0, 0, true);
    EXPECT_TRUE(At(0, 19, 20));
    EXPECT_TRUE(texts.Saw("Unit 0 could not reverse! \n")) << texts.All();
}

// A tank whose rear hex would lie in column 0 or row 0 does not move and shows nothing; foot, guns
// and broken units do not reverse.
TEST_F(RetreatTest, NoReversingOffTheMapOrForOthers) {
    PutUnit(0, 0, 13, 1, 20);
    gLoc[0].direction0 = 0;
    PutUnit(1, 0, 13, 20, 1);
    gLoc[1].direction0 = 1; // rear: north-west, row 0
    TextCapture texts;
    ReverseVehicle(0, 0, true);
    ReverseVehicle(1, 0, true);
    EXPECT_TRUE(At(0, 1, 20));
    EXPECT_TRUE(At(1, 20, 1));
    EXPECT_TRUE(TextCapture::Texts().empty()) << texts.All();
    PutUnit(2, 0, 1, 10, 10);
    PutUnit(3, 0, 6, 10, 12);
    PutUnit(4, 0, 13, 10, 14).status = kStatusRetreating;
    PutUnit(5, 0, 13, 10, 16).reverseMark = 1;
    for (int16_t u = 2; u <= 5; ++u) {
        gUnit[u].vehicle = 1;
        const int16_t x = gLoc[u].x;
        ReverseVehicle(u, 0, true);
        EXPECT_EQ(+gLoc[u].x, x) << u;
    }
}

// A routed unit whose goal is the neighbouring hex in column 1 steps onto it and leaves the map.
TEST_F(RetreatTest, ARoutedUnitLeavesByTheEdge) {
    UnitRecord& u = PutUnit(0, 0, 1, 2, 20);
    u.status = kStatusRouted;
    std::snprintf(u.name, sizeof u.name, "Stragglers");
    TextCapture texts;
    RetreatUnitToward(0, 1, 20);
    EXPECT_EQ(+gLoc[0].x, -1);
    EXPECT_EQ(u.finished, 1);
    EXPECT_EQ(gMoveStepCount, 1);
    EXPECT_TRUE(texts.Saw("Stragglers EXITS MAP")) << texts.All();
    EXPECT_EQ(gUndoMove.unit, 0);

    // Toward the far edge, by the searched path, and out at column W - 2.
    ResetTurnBattle();
    UnitRecord& v = PutUnit(0, 0, 13, 30, 20);
    v.status = kStatusRetreating;
    v.speed = 40;
    RetreatUnitToward(0, 50, 20); // the goal is clamped to column 38
    EXPECT_EQ(+gLoc[0].x, -1);
    EXPECT_EQ(gMoveStepCount, 8);
    EXPECT_EQ(v.finished, 1);
}

// A unit in good order that reaches the edge stays; one already on its goal takes no step.
TEST_F(RetreatTest, OnlyBrokenUnitsLeaveAndNoStepFromTheGoal) {
    PutUnit(0, 0, 1, 3, 20);
    RetreatUnitToward(0, 1, 20);
    EXPECT_TRUE(At(0, 1, 20) || At(0, 2, 20));
    EXPECT_EQ(gUnit[0].finished, 0);
    ResetTurnBattle();
    UnitRecord& u = PutUnit(0, 0, 1, 10, 20);
    u.status = kStatusRouted;
    RetreatUnitToward(0, 10, 20);
    EXPECT_TRUE(At(0, 10, 20));
    EXPECT_EQ(u.movesUsed, 0);
}

// A foot squad that carries the air move class pays nothing for any step; its neighbouring goal
// is impassable, so every step is a detour round it. The walk still ends, within a path's length.
TEST_F(RetreatTest, AWalkOfFreeStepsRoundItsGoalEnds) {
    UnitRecord& u = PutUnit(0, 0, 1, 20, 20);
    u.moveClass = kMoveAir;
    u.status = kStatusRouted;
    Hex(21, 20).flags = kHexImpassable;
    RetreatUnitToward(0, 21, 20);
    EXPECT_FALSE(At(0, 21, 20));
    EXPECT_GT(gMoveStepCount, 1);
    EXPECT_LE(gMoveStepCount, kPathStepCount);
    EXPECT_EQ(u.movesUsed, 0);
}

// No route to a goal two or more hexes away: no move and no exit this turn.
TEST_F(RetreatTest, NoRouteNoMove) {
    for (int16_t y = 1; y < 39; ++y)
        Hex(5, y).flags = kHexImpassable;
    UnitRecord& t = PutUnit(0, 0, 13, 8, 20);
    t.status = kStatusRouted;
    RetreatUnitToward(0, 1, 20);
    EXPECT_TRUE(At(0, 8, 20));
    EXPECT_EQ(gUndoMove.unit, kNoUnit);
    // Carried, spent or slow units do not retreat either.
    t.carriedBy = 3;
    Hex(5, 20).flags = 0;
    RetreatUnitToward(0, 1, 20);
    EXPECT_TRUE(At(0, 8, 20));
}

// A hidden unit of the computer retreats without a word; a spotted one is shown retreating.
TEST_F(RetreatTest, AHiddenComputerUnitRetreatsSilently) {
    gCompSide = 1;
    UnitRecord& u = PutUnit(0, 1, 1, 20, 20);
    u.status = kStatusRetreating;
    gLoc[0].hidden = 1;
    {
        TextCapture texts;
        RetreatUnitToward(0, 24, 20);
        EXPECT_FALSE(texts.Saw("Unit 0 RETREATING\n")) << texts.All();
        EXPECT_TRUE(At(0, 24, 20));
    }
    gLoc[0].hidden = 0;
    u.movesUsed = 0;
    TextCapture texts;
    RetreatUnitToward(0, 28, 20);
    EXPECT_TRUE(texts.Saw("Unit 0 RETREATING\n")) << texts.All();
}

} // namespace

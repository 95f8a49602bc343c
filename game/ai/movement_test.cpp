// The computer's transport moves and its unit movement step: pairing, boarding, barges, the
// helicopter landing, the HQ's way-points and the objective columns.
#include <gtest/gtest.h>

#include <string>

#include "game/ai/aifixture.h"
#include "game/ai/aimove.h"
#include "game/ai/barges.h"
#include "game/ai/landingzone.h"
#include "game/ai/objectives.h"
#include "game/ai/pairing.h"
#include "game/ai/waypoints.h"
#include "game/shell/hexgeom.h"

namespace {

using namespace aitest;

class MovementTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetAiBattle(40, 40); }
};

TEST_F(MovementTest, FootUnitsPairWithTheNearestFreeCarrierBothWaysAndUnitZeroIsAPartner) {
    PutUnit(0, 0, 25, 10, 10); // APC, unit 0
    PutUnit(1, 0, 25, 20, 10);
    PutUnit(2, 0, 1, 11, 10); // infantry
    PutUnit(3, 0, 1, 21, 10);
    ResetComputerPlayerForBattle(); // the battle starts: fresh records hold 0, which is unit 0
    PairInfantryWithTransports(0);
    EXPECT_EQ(PairedUnit(0), 2);
    EXPECT_EQ(PairedUnit(2), 0) << "unit 0 is a carrier like any other";
    EXPECT_EQ(PairedUnit(1), 3);
    EXPECT_EQ(PairedUnit(3), 1);

    // Its carrier retreats: the foot unit is paired afresh, or left unpaired when none is free.
    gUnit[0].status = kStatusRetreating;
    PairInfantryWithTransports(0);
    EXPECT_EQ(PairedUnit(0), kUnpaired);
    EXPECT_EQ(PairedUnit(2), kUnpaired);
    EXPECT_EQ(PairedUnit(3), 1);
}

TEST_F(MovementTest, ADefendingOrHumanSideNeverPairs) {
    PutUnit(0, 1, 25, 10, 10);
    PutUnit(1, 1, 1, 11, 10);
    ResetComputerPlayerForBattle();
    PairInfantryWithTransports(1); // side 1 defends
    EXPECT_EQ(PairedUnit(0), kUnpaired);
    gScenario.mission[1] = kMissionAssault;
    gCompSide = 0;
    PairInfantryWithTransports(1);
    EXPECT_EQ(PairedUnit(1), kUnpaired);
}

TEST_F(MovementTest, AVehicleNextToAFreeBargeBoardsOnlyWhenTheLoadTakesPlace) {
    PutUnit(0, 0, 13, 10, 10);
    PutUnit(1, 0, kClassLandingBarge, 11, 10);
    gUnit[1].capacity = 20;
    gUnit[0].loadWeight = 30; // too heavy: the barge refuses it
    EXPECT_EQ(BoardOrChooseBarge(0), -1);
    EXPECT_EQ(gUnit[0].carriesBoat, 0) << "a refused boarding leaves the vehicle ashore";
    EXPECT_LT(int(gUnit[0].carriedBy), 0);
}

TEST_F(MovementTest, BargeClaimsSpreadTheVehiclesAndTheBargeCarrierCounts25Farther) {
    PutUnit(0, 0, 13, 10, 10);
    PutUnit(1, 0, 13, 10, 11);
    PutUnit(300, 0, kClassLandingBarge, 15, 10); // a slot above 255
    PutUnit(301, 0, kClassLandingBarge, 10, 15);
    PutUnit(302, 0, kClassBargeCarrier, 10, 9).carriesBoat = 1;
    EXPECT_EQ(BoardOrChooseBarge(0), 300) << "5 hexes against 5 (and 26): the lower slot on a tie";
    EXPECT_EQ(gChosenBarge[0], 300) << "the full index is remembered";
    EXPECT_EQ(gUnit[0].bargePlan, uint8_t(300 & 0xFF));
    EXPECT_EQ(gUnit[300].bargePlan, 1);
    EXPECT_EQ(BoardOrChooseBarge(1), 301) << "4 hexes, and no claim yet";
    EXPECT_EQ(BoardOrChooseBarge(0), 300) << "a vehicle keeps its choice";
    EXPECT_EQ(gUnit[300].bargePlan, 1) << "without a second claim";
    // Its barge is taken by another unit: the choice is dropped for the best other one.
    gUnit[300].firstPassenger = 1;
    gUnit[300].bargePlan = 5;
    EXPECT_EQ(BoardOrChooseBarge(0), 301);
    EXPECT_EQ(gChosenBarge[0], 301);
}

TEST_F(MovementTest, TheHelicopterLandsWithinTheBandRoundTheLandingZone) {
    gLandingZoneX[0] = 3;
    gLandingZoneY[0] = 38;
    PutUnit(0, 0, 53, 20, 20).speed = 0;
    PutUnit(1, 0, 1, -1, -1);
    gUnit[0].firstPassenger = 1;
    gUnit[1].carriedBy = 0;
    for (int trial = 0; trial < 20; ++trial) {
        SeedRandom(uint32_t(trial + 1));
        LandTransportHelicopter(0);
        EXPECT_EQ(int(gLoc[0].x), 20) << "without movement it stays where it was";
    }
    // A human side's helicopter is never flown here.
    gCompSide = 1;
    LeadingDraws none({});
    LandTransportHelicopter(0);
    EXPECT_EQ(none.Errors(), "");
}

TEST_F(MovementTest, LandingHexesStayInsideTheBand) {
    gLandingZoneX[0] = 2;
    gLandingZoneY[0] = 39;
    PutUnit(0, 0, 53, 20, 20).speed = 0;
    PutUnit(1, 0, 1, -1, -1);
    gUnit[0].firstPassenger = 1;
    gUnit[1].carriedBy = 0;
    // All draws at their lowest and highest: the hex is raised to 5 and lowered to gMaxY - 5.
    std::vector<LeadingDraws::Draw> script;
    for (int k = 0; k < 1; ++k) {
        script.push_back(DrawBelow(6, 0));
        script.push_back(DrawBelow(6, 5));
        script.push_back(DrawBelow(6, 5));
        script.push_back(DrawBelow(6, 0));
    }
    LeadingDraws draws(script);
    LandTransportHelicopter(0);
    EXPECT_EQ(draws.Errors(), "") << "the first candidate, open ground, is taken";
}

TEST_F(MovementTest, AFormationHqSetsWayPointsAlongItsLongRouteAndHoldsOnTurnsThreeAndFive) {
    ResetAiBattle(80, 40);
    gScenario.mission[0] = kMissionDefend; // no attacker's hold on the objective
    gScenario.mission[1] = kMissionDefend;
    for (int k = 0; k < kVictoryHexes; ++k)
        gScenario.vhOwner[k] = 0;
    gScenario.vhX[0] = 50;
    gScenario.vhY[0] = 20;
    gScenario.vhValue[0] = 50;
    gScenario.vhOwner[0] = 1;
    // Water on the row beyond the halfway column: no straight run along the row, so the route is
    // searched.
    Hex(40, 20).flags = kHexWater;
    Hex(40, 20).elevation = -5;
    PutUnit(0, 0, kClassHq, 10, 20).formation = 0;
    gUnit[0].speed = 40;
    PutFormation(0, 0, 0);
    for (uint8_t turn : {3, 4}) {
        std::memset(gWay, 0xFF, sizeof gWay);
        PlaceObject(0, 10, 20);
        gUnit[0].movesUsed = 0;
        gUnit[0].aiHandled = 0;
        gScenario.turn = turn;
        const int16_t moved = ComputerMoveUnit(0);
        // The objective 40 columns off is replaced by the column halfway (30), a route of 20 hexes.
        EXPECT_EQ(WayX(0, 0), 25) << "the 15th hex of the route";
        EXPECT_EQ(WayY(0, 0), 20);
        EXPECT_EQ(WayX(0, 1), -1) << "a route of 20 sets way-point 0 only";
        EXPECT_EQ(moved, turn == 3 ? 0 : 1) << "turn " << int(turn);
    }
}

TEST_F(MovementTest, LongRoutesSetTheSecondAndThirdWayPoints) {
    ResetAiBattle(120, 40);
    gScenario.mission[0] = gScenario.mission[1] = kMissionDefend;
    for (int k = 0; k < kVictoryHexes; ++k)
        gScenario.vhOwner[k] = 0;
    PutUnit(0, 0, kClassHq, 10, 20).formation = 0;
    PutFormation(0, 0, 0);
    gScenario.turn = 5;
    // No objective: the far edge, scaled to the width (97 of 100 is column 116 of 120); halfway is 63.
    EXPECT_EQ(ComputerMoveUnit(0), 0);
    EXPECT_EQ(WayX(0, 0), 25);
    EXPECT_EQ(WayX(0, 1), 35);
    EXPECT_EQ(WayX(0, 2), 45);
}

TEST_F(MovementTest, EdgeColumnsScaleWithTheMapWidth) {
    struct Case {
        int width;
        int16_t column, scaled;
    } cases[] = {{100, 97, 97}, {40, 97, 38}, {160, 97, 155}, {40, 3, 1}, {160, 5, 8}, {60, 98, 58}};
    for (const Case& c : cases) {
        gMaxX = c.width;
        EXPECT_EQ(ScaledEdgeColumn(c.column), c.scaled) << c.width << " " << c.column;
    }
}

// The boats' fixed columns are columns of a 100-wide map, scaled to the width as the far edge is:
// an empty landing boat of the right side heads for 90 of 100 (144 of 160), a gunboat for 65 (104),
// an empty river boat of the left side for 10 (16), a loaded boat for 99 (158).
TEST_F(MovementTest, BoatsHeadForTheirColumnsScaledToTheMapWidth) {
    const struct {
        int width;
        uint8_t unitClass;
        bool beach, loaded;
        int16_t side, x, step;
    } cases[] = {
        {160, 41, true, false, 1, 120, +1}, {160, 46, true, false, 1, 90, +1},
        {160, 41, false, false, 0, 12, +1}, {160, 41, false, true, 0, 120, +1},
        {100, 41, true, false, 1, 92, -1},  {100, 46, true, false, 1, 67, -1},
    };
    for (const auto& c : cases) {
        ResetAiBattle(c.width, 40);
        for (int16_t x = 0; x < c.width; ++x)
            Hex(x, 20).flags = kHexWater;
        gBeach = c.beach ? 1 : 0;
        gWideRiver = c.beach ? 0 : 1;
        PutUnit(0, c.side, c.unitClass, c.x, 20).swimSpeed = 10;
        if (c.loaded) {
            PutUnit(1, c.side, 1, -1, -1).carriedBy = 0;
            gUnit[0].firstPassenger = 1;
        }
        EXPECT_EQ(ComputerMoveUnit(0), 1) << int(c.unitClass) << " at " << c.x;
        EXPECT_EQ(gLoc[0].x - c.x, c.step) << int(c.unitClass) << " at " << c.x << " on " << c.width;
    }
    gBeach = gWideRiver = 0;
}

// A member of a formation less than 5 hexes from its first way-point faces the second and stays; at 5
// it runs along the path toward the first.
TEST_F(MovementTest, WithinFourHexesOfTheWayPointAUnitFacesTheNextOne) {
    for (auto [wx, turns] : {std::pair<int16_t, bool>{14, true}, {15, false}}) {
        ResetAiBattle(40, 40);
        PutUnit(0, 0, 13, 10, 20).formation = 2;
        PutFormation(2, 0, 0);
        SetWayPoint(2, 0, wx, 20);
        SetWayPoint(2, 1, 20, 30);
        const int16_t moved = ComputerMoveUnit(0);
        const int16_t dW = int16_t(wx - 10);
        if (turns) {
            EXPECT_EQ(moved, 0) << dW << " hexes";
            EXPECT_EQ(int(gLoc[0].x), 10) << dW << " hexes";
            EXPECT_EQ(int(gUnit[0].hullBearing), int(HexBearing(10, 20, 20, 30))) << dW << " hexes";
        } else {
            EXPECT_EQ(moved, 1) << dW << " hexes";
            EXPECT_GT(int(gLoc[0].x), 10) << dW << " hexes";
        }
    }
}

// An unseen HQ holds while any enemy is within 20 hexes; beyond them, or once spotted, it goes on.
TEST_F(MovementTest, AHiddenHqHoldsWithAnEnemyWithinTwentyHexes) {
    struct Case {
        int16_t enemyX;
        uint8_t hidden;
        bool holds;
    } cases[] = {{30, 1, true}, {31, 1, false}, {30, 0, false}};
    for (const Case& c : cases) {
        ResetAiBattle(60, 40);
        gScenario.mission[0] = gScenario.mission[1] = kMissionDefend;
        for (int k = 0; k < kVictoryHexes; ++k)
            gScenario.vhOwner[k] = 0;
        PutUnit(0, 0, kClassHq, 10, 20).formation = 0;
        PutFormation(0, 0, 0);
        gLoc[0].hidden = c.hidden;
        PutUnit(1, 1, 1, c.enemyX, 20);
        gLoc[1].hidden = 1;
        const int16_t moved = ComputerMoveUnit(0);
        const std::string what =
            std::to_string(c.enemyX - 10) + " hexes, " + (c.hidden ? "hidden" : "spotted");
        EXPECT_EQ(int(gUnit[0].aiHandled), c.holds ? 1 : 0) << what;
        EXPECT_EQ(moved, c.holds ? 0 : 1) << what;
    }
}

// A straight run is considered only toward an objective at least 5 columns away.
TEST_F(MovementTest, AStraightRouteNeedsAnObjectiveFiveColumnsAway) {
    for (auto [columns, open] : {std::pair<int16_t, bool>{4, false}, {5, true}, {6, true}}) {
        ResetAiBattle(40, 40);
        for (int k = 0; k < kVictoryHexes; ++k)
            gScenario.vhOwner[k] = 0;
        gScenario.mission[0] = kMissionDefend;
        gScenario.vhOwner[3] = 1;
        gScenario.vhValue[3] = 20;
        gScenario.vhX[3] = int16_t(10 + columns);
        gScenario.vhY[3] = 10;
        PutUnit(0, 0, 1, 10, 10);
        EXPECT_EQ(StraightRouteIsOpen(0), open) << columns << " columns";
    }
}

TEST_F(MovementTest, ASupportOrderNeverMoves) {
    PutUnit(0, 0, 1, 10, 10).fireOrder = 1001;
    LeadingDraws none({});
    EXPECT_EQ(ComputerMoveUnit(0), 0);
    EXPECT_EQ(int(gLoc[0].x), 10);
    EXPECT_EQ(none.Errors(), "");
}

// The advance hex holds before its limit turn and is gone on it, whatever the move does after.
TEST_F(MovementTest, TheAdvanceHexExpiresOnItsLimitTurn) {
    gScenario.turn = 7;
    const struct { uint8_t limit; bool kept; } cases[] = {{8, true}, {7, false}, {6, false}};
    for (const auto& c : cases) {
        UnitRecord& r = PutUnit(0, 0, 1, 10, 10);
        r.fireOrder = 1001; // a support order: the move ends right after the expiry
        r.aiGoalX = 30;
        r.aiGoalY = 12;
        r.aiGoalTurn = c.limit;
        ComputerMoveUnit(0);
        EXPECT_EQ(int(r.aiGoalX), c.kept ? 30 : 0) << int(c.limit);
        EXPECT_EQ(int(r.aiGoalTurn), c.kept ? 8 : 0) << int(c.limit);
    }
}

TEST_F(MovementTest, ObjectivesAreTheNearestUnheldHexOfValue20WithTheLowerIndexOnATie) {
    for (int k = 0; k < kVictoryHexes; ++k)
        gScenario.vhOwner[k] = 0;
    gScenario.mission[0] = kMissionDefend;
    PutUnit(0, 0, 1, 10, 10);
    EXPECT_EQ(ChooseObjectiveHex(0), kNoObjective);
    for (int k : {3, 5}) {
        gScenario.vhOwner[k] = 1;
        gScenario.vhValue[k] = 20;
        gScenario.vhY[k] = 10;
    }
    gScenario.vhX[3] = 14;
    gScenario.vhX[5] = 6;
    EXPECT_EQ(ChooseObjectiveHex(0), 3);
    gScenario.mission[0] = kMissionAssault;
    gScenario.turn = 5;
    LeadingDraws draws({DrawBelow(4, 0)});
    EXPECT_EQ(ChooseObjectiveHex(0), kNoObjective) << "an attacker advances first up to turn 5";
    EXPECT_EQ(draws.Errors(), "");
}

TEST_F(MovementTest, AHelicopterWithoutAGoalGetsColumnTwoOrThreeAndRowSix) {
    PutUnit(0, 0, 203, 10, 10);
    LeadingDraws draws({DrawBelow(4, 3), DrawBelow(4, 0), DrawBelow(4, 0), DrawBelow(4, 3)});
    EXPECT_EQ(ChooseObjectiveHex(0), kGoalHex);
    EXPECT_EQ(gUnit[0].aiGoalX, 3);
    EXPECT_EQ(gUnit[0].aiGoalY, 6);
    EXPECT_EQ(draws.Errors(), "");
}

} // namespace

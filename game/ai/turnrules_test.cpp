// The computer turn's own rules: activation on turn 1, the release chance, the fire passes, the
// engagement holds and the movement gates, and the bounds of the action cycles.
#include <gtest/gtest.h>

#include "game/ai/aifixture.h"
#include "game/ai/computerturn.h"

namespace {

using namespace aitest;

// The tests write straight into the battle's globals, so each one starts from a newly reset 40 by
// 40 battle.
class TurnRulesTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetAiBattle(40, 40); }
};

// Three passes over the same formations: a delay mission with one low and one high roll, the same
// mission with formation 0 out of use, and a defend mission, where the formation left to side 0
// gets 99.
TEST_F(TurnRulesTest, DelayFormationsWaitOrTakeALateReactionTurnWithinTheBattle) {
    gScenario.mission[0] = kMissionDelay;
    gScenario.length = 4;
    PutFormation(0, 0, 0);
    PutFormation(1, 0, 0);
    PutFormation(2, 1, 0); // the other side's
    gScenario.turn = 1;
    {
        // Formation 0 the low roll (waits with 99); formation 1 the high roll with the most added:
        // 4 x 0.555 = 2.22, + 3 - 0 = 5, but at most 4 x 0.75 = 3.
        LeadingDraws draws({DrawBelow(99, 70), DrawBelow(99, 71), DrawBelow(4, 3), DrawBelow(2, 0)});
        ActivateFormationsOnTurnOne(0);
        EXPECT_EQ(draws.Errors(), "");
    }
    EXPECT_EQ(gForm[0].reactionTurn, 99);
    EXPECT_EQ(gForm[1].reactionTurn, 3);
    EXPECT_EQ(gForm[2].reactionTurn, 0);
    gForm[1].reactionTurn = 0;
    gForm[0].reactionTurn = 0;
    // Out of use, formation 0 takes no roll, so the first draw scripted below belongs to formation
    // 1.
    gForm[0].inUse = 0;
    {
        // The roll of 98 takes the late reaction; 4 x 0.555 = 2.22 counts as 2, then 0 is added
        // and 1 taken off, which leaves turn 1.
        LeadingDraws draws({DrawBelow(99, 98), DrawBelow(4, 0), DrawBelow(2, 1)});
        ActivateFormationsOnTurnOne(0);
        EXPECT_EQ(draws.Errors(), "");
    }
    EXPECT_EQ(gForm[1].reactionTurn, 1) << "2 + 0 - 1";
    gScenario.mission[0] = kMissionDefend;
    gForm[1].reactionTurn = 0;
    ActivateFormationsOnTurnOne(0);
    EXPECT_EQ(gForm[1].reactionTurn, 99);
}

TEST_F(TurnRulesTest, ActivationChanceFromTheShareOfVictoryValuesNotHeld) {
    // With a length of 30, a third of the battle falls on turn 10; the last cases stand on both
    // sides of it, at turns 10 and 9.
    gScenario.length = 30;
    gScenario.turn = 2;
    // All values 0: total 1, share 0, chance 0.
    {
        LeadingDraws draws({DrawBelow(100, 0)});
        EXPECT_EQ(TurnActivationChance(0), 0);
    }
    struct Case {
        int open; // value held by the enemy out of 100
        int turn;
        // The rolls in the order they are taken. With a share of 60 and a first roll of 4, turn 2
        // stops there with 33, while turn 20 takes a second roll: 51 gives 33 and 50 gives 100.
        std::vector<LeadingDraws::Draw> draws;
        // The expected percentage, with fractions cut off: half of 95 is 47.5 and comes out as 47.
        int16_t chance;
    } cases[] = {
        {95, 2, {DrawBelow(100, 50)}, 47},                     // share 90 or more: half
        {60, 2, {DrawBelow(100, 4)}, 33},                      // the rare roll, early
        {60, 20, {DrawBelow(100, 4), DrawBelow(100, 51)}, 33}, // late, the second roll above 50
        {60, 20, {DrawBelow(100, 4), DrawBelow(100, 50)}, 100},
        {80, 2, {DrawBelow(100, 5), DrawBelow(100, 24)}, 50},
        {80, 20, {DrawBelow(100, 5), DrawBelow(100, 24)}, 100},
        {80, 20, {DrawBelow(100, 5), DrawBelow(100, 25)}, 0},
        {40, 10, {DrawBelow(100, 90)}, 40}, // 33..50 from a third of the battle: the share
        {40, 10, {DrawBelow(100, 91)}, 15},
        {40, 9, {DrawBelow(100, 91)}, 0}, // before a third of the battle
    };
    for (const Case& c : cases) {
        // Hexes 0 and 1 alone carry value in these cases and add up to 100, so the enemy's value
        // is also its share in percent.
        for (int k = 0; k < kVictoryHexes; ++k)
            gScenario.vhValue[k] = 0;
        gScenario.vhValue[0] = uint8_t(c.open);
        gScenario.vhOwner[0] = 1;
        gScenario.vhValue[1] = uint8_t(100 - c.open);
        gScenario.vhOwner[1] = 0;
        gScenario.turn = uint8_t(c.turn);
        LeadingDraws draws(c.draws);
        EXPECT_EQ(TurnActivationChance(0), c.chance) << c.open << " at turn " << c.turn;
        EXPECT_EQ(draws.Errors(), "") << c.open << " at turn " << c.turn;
    }
}

// Rows pair up around the limits. Class 13 holds with near at 11 and not at 12; class 203 holds
// without an order at 2 and not at 3. Class 44 holds with near 6 and the target at 14, and loses
// the hold when near drops to 5 or the target is at 15.
TEST_F(TurnRulesTest, EngagementHoldsByClass) {
    struct Case {
        uint8_t unitClass;
        bool order;
        int16_t near, targetDistance, seen;
        bool holds;
    } cases[] = {
        {19, true, 50, 99, 0, true},   {4, false, 1, 99, 0, false},    {13, true, 11, 9, 1, true},
        {13, true, 12, 9, 1, false},   {27, true, 23, 9, 1, true},     {22, true, 20, 9, 1, false},
        {203, false, 2, 999, 0, true}, {203, false, 3, 999, 0, false}, {44, true, 6, 14, 1, true},
        {44, true, 5, 14, 1, false},   {44, true, 6, 15, 1, false},    {1, true, 1, 1, 1, false},
    };
    for (const Case& c : cases) {
        // The unit's own fireOrder is set to agree with the flag passed in, because the rule can
        // depend on both: the class 30 checks below pass the same flag twice and differ only in
        // the unit's field.
        PutUnit(0, 0, c.unitClass, 10, 10).fireOrder = c.order ? 3 : kNoFireOrder;
        EXPECT_EQ(EngagementHolds(0, c.order, c.near, c.targetDistance, c.seen), c.holds) << int(c.unitClass);
    }
    // An SP SAM holds on any fire order but one naming unit 0.
    PutUnit(0, 0, 30, 10, 10).fireOrder = 0;
    EXPECT_FALSE(EngagementHolds(0, true, 50, 0, 0));
    gUnit[0].fireOrder = 4;
    EXPECT_TRUE(EngagementHolds(0, true, 50, 0, 0));
}

// Rows change one input at a time around a limit. Class 54 moves with near 2 and not 1, class 19
// in cycle 6 and not 7, hidden class 5 with near 20 and not 21. Class 38 is stopped by the hidden
// flag alone. Class 22 moves as unit 2 and not as unit 3, so the unit's index counts too.
TEST_F(TurnRulesTest, MovementGatesByClass) {
    gScenario.turn = 4;
    struct Case {
        int16_t unit;
        uint8_t unitClass;
        int16_t near, cycle;
        uint8_t hidden;
        bool moves;
    } cases[] = {
        {0, 54, 2, 0, 0, true},   {0, 54, 1, 0, 0, false},   {0, 137, 99, 0, 0, false},
        {0, 245, 11, 0, 0, true}, {0, 4, 5, 0, 0, false},    {0, 4, 6, 0, 0, true},
        {0, 176, 8, 0, 0, false}, {0, 19, 20, 6, 0, true},   {0, 19, 20, 7, 0, false},
        {0, 73, 4, 0, 0, true},   {0, 38, 30, 6, 0, true},   {0, 38, 30, 6, 1, false},
        {0, 133, 30, 4, 1, true}, {0, 133, 30, 5, 1, false}, {0, 5, 20, 0, 1, true},
        {0, 5, 21, 0, 1, false},  {0, 30, 9, 4, 0, true},    {0, 30, 9, 5, 0, false},
        {2, 22, 9, 0, 0, true},   {3, 22, 9, 0, 0, false},   {0, 11, 3, 0, 0, true},
        {0, 11, 2, 0, 0, false},  {0, 175, 5, 0, 0, true},   {0, 13, 1, 0, 0, true},
    };
    for (const Case& c : cases) {
        PutUnit(c.unit, 0, c.unitClass, 10, 10);
        // Unit 0 serves nearly all the rows, so the flag is written for each and cannot carry over
        // from the row before.
        gLoc[c.unit].hidden = c.hidden;
        EXPECT_EQ(MovementGateAllows(c.unit, c.near, c.cycle), c.moves)
            << int(c.unitClass) << " near " << c.near << " cycle " << c.cycle;
    }
}

// The units stand 30 columns and 30 rows apart and the test arms neither, so this fixes the cycle
// count for a turn without combat.
TEST_F(TurnRulesTest, ASideWithNothingToDoRunsSixCycles) {
    gScenario.turn = 2;
    PutUnit(0, 0, 1, 5, 5);
    PutUnit(1, 1, 1, 35, 35);
    PutFormation(0, 0, 0);
    ComputerTurn(0);
    EXPECT_EQ(gComputerTurnTally.cycles, 6);
    EXPECT_EQ(gTakeOverRequested, 0);
    EXPECT_EQ(gCursorHidden, 0) << "the marker is drawn again after the turn";
}

TEST_F(TurnRulesTest, TheOpeningPassFiresAtAnAdjacentEnemyAndInfantryAssaultsAdjacentArmour) {
    gScenario.turn = 2;
    PutWeapon(1, 1, 3, 90, 10).kill[kAmmoHE] = 10;
    PutUnit(0, 0, 1, 10, 10).formation = 0; // infantry
    Arm(0, 0, 1, 20);
    PutFormation(0, 0, 0);
    PutUnit(1, 1, 13, 11, 10); // an enemy tank next to it
    gUnit[1].formation = 1;
    PutFormation(1, 1, 1);
    gCompSide = 0;
    gScenario.mission[1] = kMissionDefend;
    gScenario.mission[0] = kMissionDefend;
    ComputerTurn(0);
    // The fire order holds the target's unit index, so 1 is the tank.
    EXPECT_EQ(gUnit[0].fireOrder, 1) << "the adjacent enemy became its target";
}

TEST_F(TurnRulesTest, AHumanSideWithoutComputerFormationsGivesNoOrders) {
    gScenario.turn = 2;
    // The computer plays side 1, while the turn below is run for side 0.
    gCompSide = 1;
    PutWeapon(1, 1, 3, 90, 10).kill[kAmmoHE] = 10;
    PutUnit(0, 0, 1, 10, 10).formation = 0;
    Arm(0, 0, 1, 20);
    PutFormation(0, 0, 0);
    // Zero leaves formation 0 with the human player, so its units must get no orders although the
    // turn routine runs for their side.
    gFormCon[0] = 0;
    PutUnit(1, 1, 1, 11, 10).formation = 1;
    PutFormation(1, 1, 1);
    ComputerTurn(0);
    // Unit 0 is armed and has an enemy on the next hex, so it does not lack a target. No fire
    // order, an unchanged column and an enemy still at 5 men show that nothing was ordered.
    EXPECT_EQ(gUnit[0].fireOrder, kNoFireOrder);
    EXPECT_EQ(int(gLoc[0].x), 10);
    EXPECT_EQ(gUnit[1].men, 5);
}

// An attacking unit alone on its side of the map, the enemy far out of sight: it heads for the far
// edge along a searched path.
void LoneAttacker(uint8_t unitClass) {
    // The callers run this once per case, so the battle is reset here as well: the unit moved by
    // the case before must not carry over.
    ResetAiBattle(40, 40);
    gScenario.turn = 7;
    PutUnit(0, 0, unitClass, 5, 20).formation = 0;
    PutFormation(0, 0, 0);
    // On the same row, 30 hexes to the east.
    PutUnit(1, 1, 1, 35, 20).formation = 1;
    PutFormation(1, 1, 1);
}

TEST_F(TurnRulesTest, ArmourWaitsForTheFourthCycleWithoutHoldingWhileCarsGoAtOnce) {
    const struct {
        uint8_t unitClass;
        int firstCycle;
    } cases[] = {{13, 4}, {59, 4}, {11, 0}, {32, 0}};
    for (const auto& c : cases) {
        LoneAttacker(c.unitClass);
        ComputerTurn(0);
        // The tally is kept by unit index, 0 being the lone attacker, and its cycles count from 0.
        EXPECT_EQ(gComputerTurnTally.firstMovedCycle[0], c.firstCycle) << int(c.unitClass);
        // The unit started in column 5, so a larger x means it went east, toward the enemy's side.
        EXPECT_GT(gLoc[0].x, 5) << int(c.unitClass);
    }
}

TEST_F(TurnRulesTest, AUnitThatMovedMoreThanFiveHexesIsDoneForTheCyclesWithoutAHoldFarFromTheEnemy) {
    // 5 is the highest count that still lets the unit move on, 6 the first that stops it.
    for (uint8_t moved : {5, 6}) {
        LoneAttacker(13);
        // Set after LoneAttacker, which resets the battle and places the unit anew.
        gUnit[0].hexesMoved = moved;
        ComputerTurn(0);
        // Compares two yes-or-no answers: whether the unit left column 5, and whether it began
        // with 5 hexes rather than 6.
        EXPECT_EQ(gLoc[0].x != 5, moved == 5) << int(moved) << " hexes before";
        if (moved == 6) {
            EXPECT_EQ(gUnit[0].aiHandled, 0) << "30 hexes from the enemy it does not hold";
        }
    }
}

} // namespace

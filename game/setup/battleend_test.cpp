/*
 * Tests of the end of a battle, run on the game's own globals: a case writes units, objectives,
 * turn and length into the battle state, calls the code and reads back the answer together with
 * the fields it changed. The fixture resets that state before a test, and some tests call SetUp
 * again to start afresh halfway. Random draws are scripted, so a case fixes the values drawn or,
 * with an empty script, that no draw is expected. Some blocks build on the turn, length or
 * password left by the block before them, so their order matters.
 */
#include "game/setup/battleend.h"

#include <gtest/gtest.h>

#include "game/files/pbem.h"
#include "game/forces/unitsfixture.h"
#include "game/setup/newbattle.h"
#include "testkit/scripted_random.h"

namespace {

using testkit::Below;
using testkit::ScriptedRandom;

// Unit class codes, which choose the loss category: 1 counts in category 4, 13 in 1, 25 in 2, 44
// in 8, and 53 and 61 in 9.
constexpr uint8_t kInfantry = 1;
constexpr uint8_t kMediumTank = 13;
constexpr uint8_t kApcTracked = 25;
constexpr uint8_t kFighterBomber = 44;
constexpr uint8_t kHelicopter = 53;
constexpr uint8_t kCrew = 54;
constexpr uint8_t kTransportAircraft = 61;

class BattleEndTest : public ::testing::Test {
  protected:
    // Also called from within tests to start a new case, which is why next_ goes back to 0 here:
    // otherwise the new units would be numbered on from the last case's.
    void SetUp() override {
        ResetBattle();
        gEmail = {};
        gPbemBlock = {};
        FLAGCheatOn = 0;
        gForcedResult = 0;
        gGameAbandoned = 0;
        gNoBattleReport = 1; // no report screen in these tests
        // Owner 2 stands for neither side, so a side holds just the hexes a test gives it with
        // Own.
        for (int k = 0; k < kVictoryHexes; ++k) {
            gScenario.vhOwner[k] = 2;
            gScenario.vhValue[k] = 0;
        }
        gScenario.turn = 5;
        gScenario.length = 20;
        next_ = 0;
    }
    void TearDown() override { gNoBattleReport = 0; }
    // n units of the side with the status.
    void Units(int side, int n, uint8_t status, uint8_t cls = kInfantry) {
        // Records are taken in sequence across calls, so the units of a second call follow those
        // of the first. A count of 0 places none.
        for (int k = 0; k < n; ++k)
            PutUnit(next_++, int16_t(side), cls).status = status;
    }
    void Own(int hex, int side, uint8_t value = 10) {
        gScenario.vhOwner[hex] = uint8_t(side);
        gScenario.vhValue[hex] = value;
    }
    // Index of the next free unit record. A test that addresses gUnit[3] directly depends on three
    // units having been placed before.
    int16_t next_ = 0;
};

TEST_F(BattleEndTest, BrokenSidesAndTheirObjectives) {
    // A side is broken when fewer than a third of its units are in good order: 3 of 10 and 2 of 7
    // are too few, 3 of 9 is enough. An owned hex adds to the good order, lifting 3 to 12, but a
    // side whose units are all gone is broken even with a hex.
    struct Case {
        const char* what;
        int good0, bad0, hexes0; // side 0: units in good order, units gone, victory hexes owned
        int good1, bad1;
        int answer, broken0, broken1;
    } cases[] = {
        {"all gone but holding a hex: broken, the battle goes on", 0, 4, 1, 5, 0, 1, 1, 0},
        {"no units on the battlefield and no hex: all gone, the end", 0, 0, 0, 5, 0, 0, 1, 0},
        {"10 units, 3 in good order, no hex: broken, the end", 3, 7, 0, 5, 0, 0, 1, 0},
        {"the same with one hex owned: good 12, not broken", 3, 7, 1, 5, 0, 1, 0, 0},
        {"side 1 all gone without a hex: the end", 5, 0, 0, 0, 3, 0, 0, 1},
        {"side 1 broken: 2 of 7 in good order", 5, 0, 0, 2, 5, 0, 0, 1},
        {"side 0 with exactly a third in good order, 3 of 9: not broken", 3, 6, 0, 5, 0, 1, 0, 0},
        {"side 0 with 2 of 7 in good order: broken", 2, 5, 0, 5, 0, 0, 1, 0},
        {"side 1 with exactly a third in good order, 3 of 9: not broken", 5, 0, 0, 3, 6, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        Units(0, c.good0, kStatusReady);
        Units(0, c.bad0, kStatusDestroyed);
        for (int h = 0; h < c.hexes0; ++h)
            Own(h, 0);
        // Pinned units count as in good order and abandoned ones as gone, so side 1 covers other
        // statuses than side 0.
        Units(1, c.good1, kStatusPinned);
        Units(1, c.bad1, kStatusAbandoned);
        // The empty script checks that none of these answers, at turn 5 of 20, takes a random
        // draw.
        ScriptedRandom script({});
        EXPECT_EQ(BattleContinues(), c.answer) << c.what;
        EXPECT_EQ(gSideBroken[0], c.broken0) << c.what;
        EXPECT_EQ(gSideBroken[1], c.broken1) << c.what;
        EXPECT_EQ(script.Errors(), "") << c.what;
    }
}

TEST_F(BattleEndTest, ASideWithNoneInGoodOrderEndsTheBattleOnlyAsSideOneOrAfterTheLength) {
    // Side 0 all retreating, no hex: the battle goes on up to the length, whatever side 1 does.
    Units(0, 4, kStatusRetreating);
    Units(1, 0, kStatusReady);
    // Side 1 has no unit here, since its count is 0. Turn 20 equals the length and still goes on;
    // the end comes at 21, the first turn past it.
    for (int turn : {5, 20}) {
        gScenario.turn = uint8_t(turn);
        EXPECT_EQ(BattleContinues(), 1) << turn;
    }
    gScenario.turn = 21;
    EXPECT_EQ(BattleContinues(), 0);

    SetUp();
    Units(0, 4, kStatusReady);
    Units(1, 4, kStatusRouted);
    EXPECT_EQ(BattleContinues(), 0) << "side 1 in the same state ends it at once";
}

TEST_F(BattleEndTest, AirLandingsAndReinforcementsStillToComeKeepTheBattleGoing) {
    Units(1, 3, kStatusReady);
    // The three units above took records 0 to 2, so this one is gUnit[3]. Off the map, finished
    // and undamaged together mean a flight still to come; a damage of 1 ends that.
    PutUnit(next_++, 1, kTransportAircraft, -1).finished = 1; // off the map, not yet flown
    EXPECT_EQ(BattleContinues(), 1) << "side 0 has nothing on the battlefield, yet a transport has to fly";
    gUnit[3].damage = 1; // flown and back
    EXPECT_EQ(BattleContinues(), 0);

    // The record keeps its damage of 1, so the answer now rests on the arrival turn: 7 holds the
    // battle open at turn 7 but not at turn 8.
    gUnit[3].reinforceTurn = 7;
    gScenario.turn = 7;
    EXPECT_EQ(BattleContinues(), 1) << "a reinforcement due this turn";
    gScenario.turn = 8;
    EXPECT_EQ(BattleContinues(), 0);
    gScenario.turn = 5;
    // The arrival at turn 7 still lies ahead, but the turn must also be below the length, and 5 is
    // not below 5.
    gScenario.length = 5;
    gUnit[3].reinforceTurn = 7;
    EXPECT_EQ(BattleContinues(), 0) << "not below the length";
}

TEST_F(BattleEndTest, TheLengthRulesOfEachKindOfGame) {
    Units(0, 3, kStatusReady);
    Units(1, 3, kStatusReady);
    {
        // A generated battle at its last turn may grow by one: a chance of 25 in 99 on each call.
        gScenario.turn = 20;
        // 24 is the highest of the 25 draws, 0 to 24, that add a turn.
        ScriptedRandom grows({Below(99, 24)});
        EXPECT_EQ(BattleContinues(), 1);
        EXPECT_EQ(+gScenario.length, 21);
        EXPECT_EQ(grows.Errors(), "");
    }
    {
        // Turn 21 equals the length as the block above raised it, so a draw is due again. 25 is
        // the first value that adds nothing, and the battle still plays this turn.
        gScenario.turn = 21;
        ScriptedRandom stays({Below(99, 25)});
        EXPECT_EQ(BattleContinues(), 1);
        EXPECT_EQ(+gScenario.length, 21);
        EXPECT_EQ(stays.Errors(), "");
    }
    {
        gScenario.turn = 22;
        ScriptedRandom past({});
        EXPECT_EQ(BattleContinues(), 0) << "past the length, no draw";
        EXPECT_EQ(past.Errors(), "");
    }
    {
        // No fixed length: from turn 22 a chance of (turn - 21) in 10.
        gScenario.length = 0;
        // The turn adds 22 - 21 = 1 to the draw: 8 makes 9 and goes on, 9 makes 10 and ends the
        // battle.
        gScenario.turn = 22;
        ScriptedRandom open({Below(10, 8), Below(10, 9)});
        EXPECT_EQ(BattleContinues(), 1);
        EXPECT_EQ(BattleContinues(), 0);
        EXPECT_EQ(open.Errors(), "");
    }
    {
        // The turn now adds 10, so even the lowest draw ends the battle, and the draw is still
        // taken.
        gScenario.turn = 31;
        ScriptedRandom late({Below(10, 0)});
        EXPECT_EQ(BattleContinues(), 0);
        EXPECT_EQ(late.Errors(), "");
    }
    ScriptedRandom none({});
    gScenario.length = 20;
    gScenario.keepCore = 1;
    gScenario.turn = 19;
    EXPECT_EQ(BattleContinues(), 1) << "a prepared game runs while below its length";
    gScenario.turn = 20;
    EXPECT_EQ(BattleContinues(), 0) << "and never grows";
    // keepCore is still 1, so this also shows that the password rule goes before the prepared
    // game's. It tests for equality: turn 21 goes on past a length of 20, turn 20 ends, and 99 is
    // a separate mark of a finished game.
    std::snprintf(gEmail.password[0], kPasswordLength, "pw");
    gScenario.turn = 21;
    EXPECT_EQ(BattleContinues(), 1) << "a PBEM game ends exactly at its length";
    gScenario.turn = 20;
    EXPECT_EQ(BattleContinues(), 0);
    gScenario.turn = 99;
    EXPECT_EQ(BattleContinues(), 0) << "ended";
    EXPECT_EQ(none.Errors(), "");
}

TEST_F(BattleEndTest, AForcedResultEndsTheBattleOnlyWhereItsButtonsMayBeUsed) {
    Units(0, 3, kStatusReady);
    Units(1, 3, kStatusReady);
    FLAGCheatOn = 1;
    // The forced end also moves the turn from 5 to the length, 20.
    gForcedResult = 3;
    EXPECT_EQ(BattleContinues(), 0);
    EXPECT_EQ(+gScenario.turn, gScenario.length);
    EXPECT_TRUE(ForcedResultsAllowed());

    gScenario.turn = 5;
    std::snprintf(gEmail.password[1], kPasswordLength, "pw");
    EXPECT_FALSE(ForcedResultsAllowed()) << "a password is set";
    EXPECT_EQ(BattleContinues(), 1);
    // Takes the password away, so that the second refusal comes from turnState alone.
    gEmail = {};
    gPbemBlock.turnState = 1;
    EXPECT_FALSE(ForcedResultsAllowed()) << "a tournament";
    EXPECT_EQ(BattleContinues(), 1);
    EXPECT_EQ(+gScenario.turn, 5);
}

TEST_F(BattleEndTest, ScoresFromObjectivesLossesAndDamage) {
    // Side 0 gets 50 + 30 + 40 = 120 and side 1 gets 50 + 100 + 7 = 157. An abandoned unit is a
    // full loss when the other side holds the field, so a0 gives its whole cost of 100; a1, on a
    // field its own side holds, gives just its damage of 30.
    Own(0, 0, 50);
    Own(1, 1, 50); // equal objective values: side 1 holds the field
    UnitRecord& a0 = PutUnit(0, 0, kMediumTank);
    a0.status = kStatusAbandoned;
    a0.cost = 100;
    UnitRecord& a1 = PutUnit(1, 1, kMediumTank);
    a1.status = kStatusAbandoned;
    a1.cost = 100;
    a1.damage = 30;
    UnitRecord& over = PutUnit(2, 1, kApcTracked);
    over.status = kStatusDestroyedBurning;
    over.cost = 40;
    over.damage = 90; // more than its cost: the cost is what counts
    UnitRecord& hurt = PutUnit(3, 0, kInfantry);
    hurt.damage = 7;
    hurt.cost = 20;
    ScoreBattle();
    EXPECT_EQ(gUnit[0].status, kStatusDestroyed) << "side 0 does not hold the field";
    EXPECT_EQ(gUnit[1].status, kStatusAbandoned) << "side 1 holds it on a tie";
    EXPECT_EQ(+gScenario.score[0], 50u + 30 + 40);
    EXPECT_EQ(+gScenario.score[1], 50u + 100 + 7);
    // The excess is cut in the unit record itself, from 90 to 40, and not just in the score.
    EXPECT_EQ(gUnit[2].damage, 40);
    EXPECT_EQ(+gScenario.battleLosses[0][1], 1u) << "the abandoned tank as an AFV";
    EXPECT_EQ(+gScenario.battleLosses[1][2], 1u) << "the APC";
    EXPECT_EQ(+gScenario.totalLosses[1][2], 1u);
}

TEST_F(BattleEndTest, WhatLeftTheMapAndTheMenOfCrews) {
    // This tank's 300 points and 4 men are left out, while the carried passenger and the plane,
    // also off the map, do count.
    UnitRecord& gone = PutUnit(0, 0, kMediumTank, -1); // left the map, not carried
    gone.status = kStatusDestroyed;
    gone.cost = 300;
    gone.hitsTaken = 4;
    UnitRecord& passenger = PutUnit(1, 0, kInfantry, -1); // a carried foot unit counts
    passenger.carriedBy = 5;
    passenger.status = kStatusDestroyed;
    passenger.cost = 30;
    passenger.unitType = 1;
    passenger.hitsTaken = 6;
    UnitRecord& tank = PutUnit(2, 1, kMediumTank);
    tank.unitType = 2;
    tank.hitsTaken = 1;
    // Links the tank to the crew in record 3. Their 1 and 2 hits make 3 men, counted once although
    // the crew is also a unit of its own.
    tank.crewLink = 3;
    UnitRecord& crew = PutUnit(3, 1, kCrew);
    crew.unitType = 3;
    crew.hitsTaken = 2;
    UnitRecord& plane = PutUnit(4, 0, kFighterBomber, -1);
    plane.status = kStatusDestroyed;
    plane.cost = 10;
    UnitRecord& helo = PutUnit(5, 0, kHelicopter);
    helo.status = kStatusDestroyed;
    helo.cost = 10;
    // Men lost before this battle: the total must grow by 3 to 13, not be replaced.
    gScenario.totalMenLost[1] = 10;
    ScoreBattle();
    EXPECT_EQ(+gScenario.score[1], 30u + 10 + 10) << "the vehicle off the map is not scored";
    EXPECT_EQ(+gScenario.battleLosses[0][1], 0u);
    EXPECT_EQ(+gScenario.battleMenLost[0], 6u);
    EXPECT_EQ(+gScenario.battleMenLost[1], 3u) << "the crew's men with their vehicle, not again alone";
    EXPECT_EQ(+gScenario.totalMenLost[1], 13);
    EXPECT_EQ(+gScenario.battleLosses[0][8], 1u) << "a fighter-bomber is an aircraft";
    EXPECT_EQ(+gScenario.battleLosses[0][9], 1u) << "a helicopter";
    EXPECT_EQ(+gScenario.battleLosses[0][4], 1u) << "the infantry";
}

TEST_F(BattleEndTest, AnAbandonedGameIsNotScored) {
    gScenario.score[0] = 77;
    gGameAbandoned = 1;
    // Scoring would give side 1 points for this hex, so its 0 shows that the whole step is passed
    // over.
    Own(0, 1, 50);
    ScoreBattle();
    EXPECT_EQ(+gScenario.score[0], 77u);
    EXPECT_EQ(+gScenario.score[1], 0u);
}

// Level 1 needs more than twice the other score, 201 to 100 but not 200, and level 2 eight times,
// 800 to 100 but not 799. Against 0 a single point gives level 2. A score of 4000000000 would not
// fit 32 bits once doubled, so those rows check that the comparison does not wrap.
TEST(VictoryLevelTest, TheThresholds) {
    struct Case {
        uint32_t s0, s1;
        int l0;
    } cases[] = {
        {0, 0, 0},     {1, 0, 2},      {100, 799, 1 - 2},   {100, 801, -2},
        {799, 100, 1}, {800, 100, 2},  {201, 100, 1},       {200, 100, 0},
        {100, 200, 0}, {100, 201, -1}, {4000000000u, 1, 2}, {1, 4000000000u, -2},
    };
    for (const Case& c : cases) {
        // 9 lies outside -2 to 2, so a level left unwritten fails the test.
        int16_t l0 = 9, l1 = 9;
        VictoryLevels(c.s0, c.s1, l0, l1);
        EXPECT_EQ(l0, c.l0) << c.s0 << " : " << c.s1;
        EXPECT_EQ(l1, -c.l0) << c.s0 << " : " << c.s1;
    }
}

// Level and coin bombers share category 8 with the fighter-bomber, while the transport aircraft
// counts with the helicopter in 9.
TEST(LossCategoryTest, ClassesByCategoryAndAir) {
    EXPECT_EQ(LossCategory(kInfantry), 4);
    EXPECT_EQ(LossCategory(kMediumTank), 1);
    EXPECT_EQ(LossCategory(kApcTracked), 2);
    EXPECT_EQ(LossCategory(kFighterBomber), 8);
    EXPECT_EQ(LossCategory(kClassLevelBomber), 8);
    EXPECT_EQ(LossCategory(kClassCoinBomber), 8);
    EXPECT_EQ(LossCategory(kHelicopter), 9);
    EXPECT_EQ(LossCategory(kTransportAircraft), 9);
}

} // namespace

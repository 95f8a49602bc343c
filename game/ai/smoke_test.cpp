/*
 * Drives the computer's smoke and quick-fire planners against small hand-made battles and checks
 * the orders they leave behind. A case writes units straight into the global tables, calls a
 * planner, then reads fireOrder, target and spotter back from the unit records; 1001 is the fire
 * order here and 1002 the smoke order. Where a case scripts the draws, an empty Errors() also pins
 * how many rolls are made, with what range and in what order. State carries over between the steps
 * of a case, so orders are cleared by hand before a planner is called again.
 */
#include "game/ai/smoke.h"

#include <gtest/gtest.h>

#include "game/ai/autodeploy.h"
#include "game/combat/artydelay.h"
#include "game/combat/combatfixture.h"
#include "game/common/battlestate.h"
#include "testkit/scripted_random.h"

namespace {

using testkit::Below;
using testkit::OneTo;
using testkit::ScriptedRandom;

constexpr uint8_t kMortar = 5, kFieldGun = 9, kOffMapArty = 10, kObserver = 63, kInfantry = 1;
// Indices of the weapon records that SetUp fills with PutWeapon; Arm and the edge test refer to
// them.
constexpr int16_t kTube = 1, kGun = 2, kRifle = 3, kHowitzer = 4;

class ComputerSmokeTest : public ::testing::Test {
  protected:
    // gCompSide 3 lets the computer play both sides, so a case can plan for side 0 or have side 1
    // react. Cases that need a human side or another mission change these globals after this has
    // run.
    void SetUp() override {
        ResetCombat();
        gFormCon[0] = 1;
        gCompSide = 3;
        gScenario.mission[0] = kMissionAssault;
        gScenario.mission[1] = kMissionDefend;
        gScenario.mapSide[0] = 0;
        gScenario.mapSide[1] = 1;
        PutWeapon(kTube, 3, 3, 30, 30);
        PutWeapon(kGun, 7, 6, 30, 60);
        PutWeapon(kRifle, 1, 1, 40, 6);
        PutWeapon(kHowitzer, 7, 6, 30, 255);
        // Owner 2 is neither side, so no objective starts out held.
        for (int i = 0; i < kVictoryHexes; ++i)
            gScenario.vhOwner[i] = 2;
    }
    // Carries both ordinary rounds and smoke, so the same unit can qualify for a fire mission or a
    // smoke mission. The returned record lets a case spoil one condition, such as hexesMoved.
    static UnitRecord& Mortar(int16_t i, int16_t side, int16_t x, int16_t y) {
        UnitRecord& u = PutUnit(i, side, kMortar, x, y);
        Arm(i, 0, kTube, 10);
        u.smokeAmmo = 5;
        return u;
    }
};

TEST_F(ComputerSmokeTest, MortarSmokeOnlyInTheOddEarlyTurnsAndNoDrawOtherwise) {
    Mortar(0, 0, 10, 20);
    // Turn 11 is odd but too late, the others are even; the empty script would report a roll made
    // before the turn is tested.
    for (uint8_t turn : {0, 2, 4, 10, 11}) {
        gScenario.turn = turn;
        ScriptedRandom none({});
        PlanMortarSmokeScreen(0);
        EXPECT_EQ(none.Errors(), "") << int(turn);
        EXPECT_EQ(+gUnit[0].fireOrder, kNoFireOrder) << int(turn);
    }
    gScenario.turn = 1;
    {
        // Past the 50 roll: the middle column 20 + 4 - 2, the unit's row + 3 - 1, no objective.
        ScriptedRandom r({Below(99, 60), Below(9, 4), Below(9, 2), Below(6, 3), Below(6, 1), Below(99, 10)});
        // The last draw, 10, keeps the column rule: the hex is (20 + 4 - 2, 20 + 3 - 1) = (22,
        // 22). A 51 in the same place sends the next two calls to an objective instead.
        PlanMortarSmokeScreen(0);
        EXPECT_EQ(r.Errors(), "");
    }
    EXPECT_EQ(+gUnit[0].fireOrder, 1002);
    EXPECT_EQ(+gUnit[0].targetX, 22);
    EXPECT_EQ(+gUnit[0].targetY, 22);
    EXPECT_EQ(+gUnit[0].spotter, 0);
    // The mortar spots for itself, so unit 0 stands in both places of the expected delay.
    EXPECT_EQ(+gUnit[0].missionTimer, ArtilleryResponseDelay(0, 0, 0));
    // Near objective 2 at (30, 15): 30 + 5 - 1, 15 + 0 - 2.
    gScenario.turn = 3;
    gUnit[0].fireOrder = kNoFireOrder;
    gScenario.vhX[2] = 30;
    gScenario.vhY[2] = 15;
    {
        // The column rule's draws are made even when an objective replaces its result. Below(21,
        // 2) then picks the slot, and the last four draws are the offsets 5 - 1 and 0 - 2.
        ScriptedRandom r({Below(99, 60), Below(9, 0), Below(9, 0), Below(6, 0), Below(6, 0), Below(99, 51),
                          Below(21, 2), Below(6, 5), Below(6, 1), Below(6, 0), Below(6, 2)});
        PlanMortarSmokeScreen(0);
        EXPECT_EQ(r.Errors(), "");
    }
    EXPECT_EQ(+gUnit[0].targetX, 34);
    EXPECT_EQ(+gUnit[0].targetY, 13);
    // An empty objective slot at (0, 0) gives a hex off the map: no smoke is stored there.
    gUnit[0].fireOrder = kNoFireOrder;
    {
        // Slot 7 with offsets 0 - 3 and 0 - 0 gives (-3, 0), so the order must stay clear although
        // all the draws were made.
        ScriptedRandom r({Below(99, 60), Below(9, 0), Below(9, 0), Below(6, 0), Below(6, 0), Below(99, 51),
                          Below(21, 7), Below(6, 0), Below(6, 3), Below(6, 0), Below(6, 0)});
        PlanMortarSmokeScreen(0);
        EXPECT_EQ(r.Errors(), "");
    }
    EXPECT_EQ(+gUnit[0].fireOrder, kNoFireOrder);
}

TEST_F(ComputerSmokeTest, FromTurnFiveAnEnemyAtAKeyObjectiveDrawsFireAndNoSmoke) {
    Mortar(0, 0, 10, 20);
    PutUnit(1, 0, kFieldGun, 12, 20);
    Arm(1, 0, kGun, 5);
    Mortar(2, 0, 38, 38); // out of range of the enemy? no: 15 hexes; it is pinned below
    gUnit[2].status = kStatusRetreating;
    gScenario.vhX[4] = 30;
    gScenario.vhY[4] = 16;
    gScenario.vhValue[4] = 50;
    PutUnit(5, 1, kInfantry, 31, 16);
    // Turn 5 is odd, so parity alone would not hold the smoke rolls back; the fire missions given
    // first do.
    gScenario.turn = 5;
    {
        ScriptedRandom none({});
        PlanMortarSmokeScreen(0);
        EXPECT_EQ(none.Errors(), "") << "fire, and no smoke roll";
    }
    for (int16_t u : {0, 1}) {
        EXPECT_EQ(+gUnit[u].fireOrder, 1001) << u;
        EXPECT_EQ(+gUnit[u].targetX, 31);
        EXPECT_EQ(+gUnit[u].targetY, 16);
        EXPECT_EQ(+gUnit[u].spotter, uint16_t(u));
    }
    EXPECT_EQ(+gUnit[2].fireOrder, kNoFireOrder) << "a retreating mortar does not fire";
    // A hidden enemy, or one by an objective of value 49, draws nothing.
    gUnit[0].fireOrder = gUnit[1].fireOrder = kNoFireOrder;
    // Both batteries were just set free, so the refusals that follow come from the objective's
    // value, the hidden enemy or the turn, and not from busy guns.
    gScenario.vhValue[4] = 49;
    EXPECT_FALSE(FireOnEnemyNearObjective(0));
    gScenario.vhValue[4] = 50;
    gLoc[5].hidden = 1;
    EXPECT_FALSE(FireOnEnemyNearObjective(0));
    gLoc[5].hidden = 0;
    // The enemy stands one hex from the objective, so a radius of 1 includes distance 1.
    EXPECT_TRUE(IsEnemyNearKeyObjective(0, 5, 1));
    EXPECT_FALSE(IsEnemyNearKeyObjective(1, 5, 4)) << "an own unit is no enemy";
    gScenario.turn = 2;
    EXPECT_FALSE(FireOnEnemyNearObjective(0)) << "not before turn 3";
}

// The outer ring takes no hex fire: an enemy standing on it is fired at on the nearest inner hex.
TEST_F(ComputerSmokeTest, FireAtAnEnemyOnTheMapEdgeLandsOnTheInnerRing) {
    gScenario.turn = 5;
    gScenario.vhValue[4] = 50;
    // Rows and columns run to 39 here, so the inner map is 1 to 38. Each coordinate is pulled in
    // by itself: the corner (0, 39) becomes (1, 38).
    const struct {
        int16_t enemyX, enemyY, objectiveX, objectiveY, aimX, aimY;
    } cases[] = {{39, 16, 38, 16, 38, 16}, {20, 0, 20, 2, 20, 1}, {0, 39, 1, 38, 1, 38}};
    for (const auto& c : cases) {
        Mortar(0, 0, 20, 20);
        gUnit[0].ammo[0][kAmmoHE] = 10;
        gUnit[0].weapon[0] = kHowitzer;
        gScenario.vhX[4] = uint8_t(c.objectiveX);
        gScenario.vhY[4] = uint8_t(c.objectiveY);
        PutUnit(5, 1, kInfantry, c.enemyX, c.enemyY);
        EXPECT_TRUE(FireOnEnemyNearObjective(0));
        EXPECT_EQ(+gUnit[0].targetX, c.aimX) << c.enemyX << "," << c.enemyY;
        EXPECT_EQ(+gUnit[0].targetY, c.aimY) << c.enemyX << "," << c.enemyY;
    }
}

TEST_F(ComputerSmokeTest, BatteriesAnswerAnEventWithAFallingChance) {
    gScenario.turn = 3;
    for (int16_t i = 0; i < 6; ++i)
        Mortar(i, 1, int16_t(10 + i), 10);
    gUnit[0].fireOrder = 7; // a direct-fire target gives way
    {
        // The first roll passes 75; the chance falls 75, 65, 55, 45, then 35 capped at 20 after four.
        ScriptedRandom r({Below(100, 75), Below(100, 75), Below(100, 65), Below(100, 55), Below(100, 45),
                          Below(100, 21), Below(100, 20)});
        // Side 0 is passed as the last argument, and it is the mortars of side 1 that answer.
        AssignComputerFireOnHex(20, 20, 75, 0);
        EXPECT_EQ(r.Errors(), "");
    }
    // A roll equal to the chance still fires: unit 5 answers on 20 against 20, while unit 4 stays
    // silent on 21.
    for (int16_t i = 0; i < 6; ++i)
        EXPECT_EQ(+gUnit[i].fireOrder, i == 4 ? kNoFireOrder : 1001) << i;
    EXPECT_EQ(+gUnit[5].targetX, 20);
    EXPECT_EQ(+gUnit[5].spotter, 5);
}

TEST_F(ComputerSmokeTest, ASmallChanceIsRaisedToThirtyThreeOnItsSecondRoll) {
    gScenario.turn = 3;
    Mortar(0, 1, 10, 10);
    PutUnit(1, 1, kOffMapArty, -1, -1);
    Arm(1, 0, kGun, 4);
    {
        // The 5 passes the first gate, the 51 raises the chance to 33, and after unit 0 has fired
        // on 33 the chance for unit 1 is 33 - 10 = 23.
        ScriptedRandom r({Below(100, 5), Below(99, 51), Below(100, 33), Below(100, 23)});
        AssignComputerFireOnHex(20, 20, 5, 0);
        EXPECT_EQ(r.Errors(), "");
    }
    EXPECT_EQ(+gUnit[0].fireOrder, 1001);
    EXPECT_EQ(+gUnit[1].fireOrder, 1001) << "off the map: no range test";
    // No reaction: a human reacting side, turn 0, an edge hex, chance 0; none draws.
    gUnit[0].fireOrder = gUnit[1].fireOrder = kNoFireOrder;
    // One empty script spans five calls, each of which breaks a single condition while the others
    // hold.
    ScriptedRandom none({});
    gCompSide = 0;
    AssignComputerFireOnHex(20, 20, 50, 0);
    gCompSide = 3;
    gScenario.turn = 0;
    AssignComputerFireOnHex(20, 20, 50, 0);
    gScenario.turn = 3;
    AssignComputerFireOnHex(0, 20, 50, 0);
    AssignComputerFireOnHex(20, 39, 50, 0);
    AssignComputerFireOnHex(20, 20, 0, 0);
    EXPECT_EQ(none.Errors(), "");
    EXPECT_EQ(+gUnit[0].fireOrder, kNoFireOrder);
}

// One unit per call; a gun closer than 20 hexes is not used, a moving mortar is not used, the next
// mortar is; a unit is considered in one call of three outside the first turns of an assault.
TEST_F(ComputerSmokeTest, ASmokeMissionGoesToTheFirstUnitThatQualifies) {
    gScenario.mission[0] = kMissionDelay;
    gScenario.turn = 6;
    PutUnit(0, 0, kObserver, 10, 10);
    PutUnit(1, 0, kFieldGun, 15, 10);
    Arm(1, 0, kGun, 5);
    gUnit[1].smokeAmmo = 3;
    Mortar(2, 0, 14, 10).hexesMoved = 1;
    Mortar(3, 0, 16, 10);
    Mortar(4, 0, 16, 12);
    Mortar(5, 0, 17, 12);
    {
        // One draw for each of units 0 to 4: the observer, the near gun and the moved mortar are
        // considered and turned down, unit 3 misses its roll, unit 4 takes the mission. Unit 5
        // makes no draw, as the search has ended.
        ScriptedRandom r({OneTo(3, 1), OneTo(3, 1), OneTo(3, 1), OneTo(3, 2), OneTo(3, 1)});
        AssignSmokeMission(0, 20, 10);
        EXPECT_EQ(r.Errors(), "");
    }
    EXPECT_EQ(+gUnit[0].targetX, 20);
    EXPECT_EQ(+gUnit[0].targetY, 10);
    EXPECT_EQ(+gUnit[1].fireOrder, kNoFireOrder);
    EXPECT_EQ(+gUnit[2].fireOrder, kNoFireOrder);
    EXPECT_EQ(+gUnit[3].fireOrder, kNoFireOrder) << "not considered on a 2";
    EXPECT_EQ(+gUnit[4].fireOrder, 1002);
    EXPECT_EQ(+gUnit[4].spotter, 0);
    EXPECT_EQ(+gUnit[5].fireOrder, kNoFireOrder) << "one unit per call";
    // An off-map battery is never left out for having moved.
    PutUnit(6, 0, kOffMapArty, -1, -1);
    Arm(6, 0, kHowitzer, 5);
    gUnit[6].smokeAmmo = 2;
    gUnit[6].hexesMoved = 3;
    gUnit[4].smokeAmmo = gUnit[5].smokeAmmo = gUnit[3].smokeAmmo = 0;
    {
        // The roll comes before the ammunition test, so units 3 to 5 still use up a draw with no
        // smoke left.
        ScriptedRandom r(
            {OneTo(3, 2), OneTo(3, 2), OneTo(3, 2), OneTo(3, 2), OneTo(3, 2), OneTo(3, 2), OneTo(3, 1)});
        AssignSmokeMission(0, 30, 30);
        EXPECT_EQ(r.Errors(), "");
    }
    EXPECT_EQ(+gUnit[6].fireOrder, 1002);
}

TEST_F(ComputerSmokeTest, TheMainThreatIsScreenedThreeQuartersOfTheWayOut) {
    gScenario.mission[0] = kMissionAdvance;
    PutUnit(0, 0, kObserver, 10, 10);
    PutUnit(1, 1, kInfantry, 30, 10);
    Arm(1, 0, kRifle, 5);
    // Worth a tenth of the nearer unit, so the choice of this one shows that distance rules the
    // other out before cost is compared.
    gUnit[1].cost = 50;
    gLosList[0][1] = 1;
    PutUnit(2, 1, kInfantry, 15, 10); // within 9 hexes: never screened
    Arm(2, 0, kRifle, 5);
    gUnit[2].cost = 500;
    gLosList[0][2] = 1;
    {
        ScriptedRandom r({OneTo(3, 2)}); // the observer itself is considered, and is no smoke unit
        SmokeTowardMainThreat(0);
        EXPECT_EQ(r.Errors(), "");
    }
    // The enemy is 20 columns away, and three quarters of that is 15: 10 + 15 = 25.
    EXPECT_EQ(+gUnit[0].targetX, 25);
    EXPECT_EQ(+gUnit[0].targetY, 10);
    gScenario.mission[0] = kMissionDefend;
    // Cleared because the call before left 25 there, which would hide whether the defender stored
    // a hex.
    gUnit[0].targetX = 0;
    SmokeTowardMainThreat(0);
    EXPECT_EQ(+gUnit[0].targetX, 0) << "a defender screens nothing";
}

TEST_F(ComputerSmokeTest, TheAttackSmokeLineAndTheNationThatSkipsItHalfTheTime) {
    PutUnit(0, 0, kObserver, 10, 10);
    gScenario.nation[0] = 44;
    gScenario.turn = 2;
    {
        // A 1 makes this nation skip the smoke, and nothing more is drawn.
        ScriptedRandom r({OneTo(2, 1)});
        PlanAttackSupportFire(0);
        EXPECT_EQ(r.Errors(), "");
    }
    EXPECT_EQ(gDeployRowTop[0], 5) << "an unset band is set on the way";
    EXPECT_EQ(gDeployRowBottom[0], 35);
    // Row 5 - 12 + 20 = 13; column 0.45 x 40 + 1 + turn 2 = 21; smoke on a 5.
    {
        // The range of 42 is the band's 30 rows plus 12, so the line can begin up to 12 rows above
        // the band.
        ScriptedRandom r({OneTo(2, 2), Below(42, 20), Below(4, 1), OneTo(10, 5), OneTo(3, 2), OneTo(2, 2)});
        PlanAttackSupportFire(0);
        EXPECT_EQ(r.Errors(), "");
    }
    EXPECT_EQ(+gUnit[0].targetX, 21);
    EXPECT_EQ(+gUnit[0].targetY, 13);
    // The band is global, and zero counts as unset, so it is handed back that way to later tests.
    gDeployRowTop[0] = gDeployRowBottom[0] = 0;
}

} // namespace

/*
 * Checks the fire and air plan rule by rule on a small hand-made position, with each random draw
 * scripted. A ScriptedRandom holds the expected draws in order, each with its bound and its
 * result, and Errors must stay empty, so the number and order of draws are tested along with the
 * outcome. The fixture puts the same spotter, battery and enemy in place for every test, and a
 * test then changes the missions, the map size or single units before it calls the planner.
 * Changing the order of draws in the planner therefore breaks these tests even where the resulting
 * plan is still reasonable.
 */
#include "game/ai/fireplan.h"

#include <gtest/gtest.h>

#include "game/combat/combatfixture.h"
#include "game/shell/hexgeom.h"
#include "testkit/scripted_random.h"

namespace {

using testkit::Below;
using testkit::OneTo;
using testkit::ScriptedRandom;

constexpr uint8_t kInfantry = 1, kOffMapArty = 10, kLevelBomber = 62, kObserver = 63;
constexpr int16_t kHowitzer = 1, kBomblets = 2, kMinelets = 3, kRockets = 4;

// Side 0 assaults from the west and side 1 defends. The only enemy is unit 3 at (70, 40), so the
// enemy centre is exactly that hex and targets can be worked out by hand. Unit 2 is left free for
// the aircraft some tests add.
class FirePlanTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetCombat();
        gMaxX = 100;
        gMaxY = 80;
        gCompSide = 3;
        gScenario.turn = 0;
        gScenario.length = 20;
        gScenario.mission[0] = kMissionAssault;
        gScenario.mission[1] = kMissionDefend;
        gScenario.mapSide[1] = 1;
        // Owner 2 is neither side, so every victory hex starts out unheld.
        for (int i = 0; i < kVictoryHexes; ++i)
            gScenario.vhOwner[i] = 2;
        PutWeapon(kHowitzer, 7, 6, 30, 255);
        PutWeapon(kBomblets, 14, 3, 30, 1);
        PutWeapon(kMinelets, 15, 3, 30, 200);
        PutWeapon(kRockets, 11, 3, 30, 1);
        // The spotter: the HQ of formation 1, side 0's first.
        PutUnit(0, 0, kObserver, 10, 40);
        gForm[1].inUse = 1;
        gForm[1].side = 0;
        gForm[1].hqUnit = 0;
        // An off-map battery waiting off the map, and the enemy in the east.
        UnitRecord& b = PutUnit(1, 0, kOffMapArty, -1, -1);
        Arm(1, 0, kHowitzer, 10);
        b.offMap = 1;
        b.finished = 1;
        PutUnit(3, 1, kInfantry, 70, 40);
    }
};

TEST_F(FirePlanTest, AHumanSideOrAPreparedScenarioOnlyLosesItsGoals) {
    // Any value other than 0 would do; it makes the clearing of the goals visible.
    for (int16_t u : {0, 1, 3})
        gUnit[u].aiGoalX = gUnit[u].aiGoalY = gUnit[u].aiGoalTurn = 9;
    gCompSide = 1;
    {
        // An empty script makes any draw an error, which shows that the planner stops before its
        // first roll.
        ScriptedRandom none({});
        PlanComputerBombardment(0);
        EXPECT_EQ(none.Errors(), "");
    }
    gCompSide = 3;
    // keepCore alone must stop all three entry points, even with the computer playing both sides.
    gScenario.keepCore = 1;
    {
        ScriptedRandom none({});
        PlanComputerBombardment(0);
        AssignBombardNearEnemyCentre(0);
        AiPlanAirMissions(0);
        EXPECT_EQ(none.Errors(), "");
    }
    for (int16_t u : {0, 1, 3}) {
        EXPECT_EQ(+gUnit[u].aiGoalX, 0) << u;
        EXPECT_EQ(+gUnit[u].aiGoalTurn, 0) << u;
    }
    EXPECT_EQ(+gUnit[1].fireOrder, kNoFireOrder);
    EXPECT_EQ(+gScenario.recorderChannel, 65535);
}

// Goals: turn 0.6 x 20 - 2 + 0 (the exact product of 0.6 falls short of 12: 11); row 40 + 1 - 0;
// column 0.85 x 100 (84) + 1, for uncarried infantry 0.65 x 100 + 4 after the first value's roll.
TEST_F(FirePlanTest, AdvanceGoalsLieOnTheFarPartOfTheMap) {
    // Limits the table to unit 0, so the script holds the draws of one unit only.
    gUnitCount = 1;
    PutUnit(0, 0, 9, 10, 40); // a field gun
    {
        ScriptedRandom r({Below(3, 2), Below(3, 0), Below(3, 1), Below(3, 0), Below(5, 1)});
        SetAdvanceGoals(0);
        EXPECT_EQ(r.Errors(), "");
    }
    EXPECT_EQ(+gUnit[0].aiGoalTurn, 9);
    EXPECT_EQ(+gUnit[0].aiGoalY, 41);
    EXPECT_EQ(+gUnit[0].aiGoalX, 85);
    gUnit[0].unitClass = kInfantry;
    {
        // The fifth draw belongs to the column for other units. Infantry still uses it up and then
        // replaces the result: 65 + 4 = 69, with the 3 left without effect.
        ScriptedRandom r({Below(3, 0), Below(3, 0), Below(3, 0), Below(3, 0), Below(5, 3), Below(5, 4)});
        SetAdvanceGoals(0);
        EXPECT_EQ(r.Errors(), "");
    }
    EXPECT_EQ(+gUnit[0].aiGoalX, 69);
    // Side 1 from the other edge: 0.15 x 100 (14.99...) - 4.
    gUnit[0].side = 1;
    // Back to the field gun class, so the infantry column does not apply and only five draws are
    // expected.
    gUnit[0].unitClass = 9;
    {
        ScriptedRandom r({Below(3, 0), Below(3, 0), Below(3, 0), Below(3, 0), Below(5, 4)});
        SetAdvanceGoals(1);
        EXPECT_EQ(r.Errors(), "");
    }
    EXPECT_EQ(+gUnit[0].aiGoalX, 10);
}

TEST_F(FirePlanTest, AnAssaultPlanSendsTheAirAndTheBatteriesAroundTheEnemyCentre) {
    UnitRecord& bomber = PutUnit(2, 0, kLevelBomber, -1, -1);
    bomber.finished = 1;
    // The draws for one target around the enemy centre. The first two scatter column and row, each
    // as centre + 20 - draw.
    const std::vector<testkit::ScriptedDraw> target = {Below(40, 10), Below(40, 20), Below(99, 50),
                                                       Below(10, 0)};
    std::vector<testkit::ScriptedDraw> script = {
        Below(99, 0),                                   // no mortar smoke
        Below(100, 90),                                 // no goals
        Below(99, 0),                                   // fighter-bombers stay out
        Below(3, 1),                                    // base delay 2
        Below(20, 3),   Below(20, 5), Below(1000, 600), // the bomber's target and its approach
    };
    // Units 0 to 2 of side 0 each draw a target, the spotter and the bomber included, but only the
    // battery goes on to choose its ammunition. The enemy unit 3 draws nothing.
    for (int u = 0; u < 3; ++u) {
        script.insert(script.end(), target.begin(), target.end());
        if (u == 1) script.push_back(OneTo(3, 2)); // the battery fires HE
    }
    {
        ScriptedRandom r(script);
        PlanComputerBombardment(0);
        EXPECT_EQ(r.Errors(), "");
    }
    EXPECT_EQ(+bomber.fireOrder, 1001);
    EXPECT_EQ(+bomber.targetX, 91) << "0.85 x 100 (84) + 10 - 3";
    // The middle row 40, + 10 - 5. The bomber keeps this target from its air mission although it
    // also draws one in the loop over the units.
    EXPECT_EQ(+bomber.targetY, 45);
    EXPECT_EQ(+bomber.missionTimer, 3);
    // Centre (70, 40): 70 + 20 - 10, 40 + 20 - 20.
    EXPECT_EQ(+gUnit[1].fireOrder, 1001);
    EXPECT_EQ(+gUnit[1].targetX, 80);
    EXPECT_EQ(+gUnit[1].targetY, 40);
    EXPECT_EQ(+gUnit[1].spotter, 0);
    EXPECT_EQ(+gUnit[1].missionTimer, 0);
    EXPECT_EQ(+gUnit[0].aiGoalX, 0) << "no goals on that roll";
}

TEST_F(FirePlanTest, AnAirTargetBeyondASmallMapIsKeptOnIt) {
    gMaxX = 20;
    gMaxY = 20;
    UnitRecord& bomber = PutUnit(2, 0, kLevelBomber, -1, -1);
    // 0.85 x 20 + 4 - 0 = 21 and 10 + 10 - 0 = 20 lie beyond the last column and row.
    ScriptedRandom r({Below(99, 0), Below(3, 0), Below(8, 0), Below(20, 0), Below(1000, 0)});
    AiPlanAirMissions(0);
    EXPECT_EQ(r.Errors(), "");
    EXPECT_EQ(+bomber.fireOrder, 1001);
    // Column 21 and row 20 are both brought back to 18, which is 20 - 2, the last hex inside the
    // edge.
    EXPECT_EQ(+bomber.targetX, 18);
    EXPECT_EQ(+bomber.targetY, 18);
    EXPECT_EQ(+bomber.spotter, kNoUnit) << "no unit directs an air mission";
}

TEST_F(FirePlanTest, TheBestApproachComesOverTheEnemyAndNotOverOwnTroops) {
    UnitRecord& a = PutUnit(2, 0, 44, -1, -1); // a fighter-bomber over (50, 40)
    a.targetX = 50;
    a.targetY = 40;
    int16_t x = 0, y = 0;
    HexStep(3, 2, 50, 40, x, y); // west of the target: own troops
    PutUnit(4, 0, kInfantry, x, y);
    HexStep(1, 1, 50, 40, x, y); // the far side of a south-west approach: the enemy
    PutUnit(5, 1, kInfantry, x, y);
    EXPECT_EQ(BestApproachDirection(2), 4) << "from the north-west, running out over the enemy";
    // With the enemy gone only own troops are left near the target, and they give no approach to
    // prefer.
    gUnit[5].inUse = 0;
    EXPECT_EQ(BestApproachDirection(2), -1);
}

TEST_F(FirePlanTest, ADefenderOnABeachThatFlipsForTheCentrePlanFiresNothing) {
    gScenario.mission[0] = kMissionDefend;
    gScenario.mission[1] = kMissionAssault;
    gBeach = 1;
    {
        // The script ends with the flip. A target draw for the spotter or the battery would show
        // up as an error.
        ScriptedRandom r({Below(100, 90), OneTo(2, 1)});
        PlanComputerBombardment(0);
        EXPECT_EQ(r.Errors(), "");
    }
    // SetUp does not assign this global itself, so the test puts it back.
    gBeach = 0;
    EXPECT_EQ(+gUnit[1].fireOrder, kNoFireOrder);
}

TEST_F(FirePlanTest, TheCentrePlanScattersAroundTheEnemyOrDeepInItsHalf) {
    gScenario.mission[0] = kMissionDefend;
    gScenario.mission[1] = kMissionAssault;
    // Scatter 10: the spotter's own draw first, then the battery's 70 + 10 - 0, 40 + 10 - 0; neither
    // deep nor on a road.
    {
        // Four draws for each unit: column scatter, row scatter, then the rolls for a deep target
        // and for a road.
        ScriptedRandom r({Below(100, 90), OneTo(2, 1), Below(20, 4), Below(20, 15), OneTo(3, 1), OneTo(4, 1),
                          Below(20, 0), Below(20, 0), OneTo(3, 1), OneTo(4, 1)});
        PlanComputerBombardment(0);
        EXPECT_EQ(r.Errors(), "");
    }
    EXPECT_EQ(+gUnit[1].fireOrder, 1001);
    EXPECT_EQ(+gUnit[1].targetX, 80);
    EXPECT_EQ(+gUnit[1].targetY, 50);
    // Its own draw gave 70 + 10 - 4 = 76, so 80 shows that the battery's later hex was written
    // over it.
    EXPECT_EQ(+gUnit[0].targetX, 80) << "the spotter keeps the last hex drawn";
}

TEST_F(FirePlanTest, RoadsMinaletsLoadsAndObjectives) {
    for (int16_t y : {5, 9, 12})
        Hex(30, y).flags |= kHexRoad;
    {
        // Three road rows need two draws. Row 5 stands without one, the 1 replaces it with row 9,
        // and the 2 keeps row 9 against row 12.
        ScriptedRandom r({OneTo(2, 1), OneTo(2, 2)});
        EXPECT_EQ(FindRoadHexInColumn(30), 9);
        EXPECT_EQ(r.Errors(), "");
    }
    EXPECT_EQ(FindRoadHexInColumn(31), -1);
    EXPECT_EQ(FindRoadHexInColumn(-4), -1);

    Arm(1, 1, kBomblets, 4);
    Arm(1, 2, kRockets, 3);
    EXPECT_EQ(GroundAttackLoad(1), 2 * 4 + 3) << "bomblets twice, short-range rockets once, not the howitzer";
    EXPECT_FALSE(HasMineletWeapon(1));
    // No rounds are loaded: having the weapon is enough, whatever its ammunition.
    Arm(1, 3, kMinelets, 0);
    EXPECT_TRUE(HasMineletWeapon(1));

    gScenario.vhX[5] = 40;
    gScenario.vhY[5] = 40;
    gScenario.vhOwner[5] = 0;
    // Hexes held by side 0 cannot count for it, so slot 5 alone decides until slot 6 is released
    // at the end.
    for (int i = 0; i < kVictoryHexes; ++i)
        if (i != 5) gScenario.vhOwner[i] = 0;
    EXPECT_FALSE(IsNearUnheldObjective(42, 40, 0)) << "held by the side";
    gScenario.vhOwner[5] = 1;
    // Column 45 lies five hexes from the objective and column 46 six, the first distance that no
    // longer counts.
    EXPECT_TRUE(IsNearUnheldObjective(45, 40, 0));
    EXPECT_FALSE(IsNearUnheldObjective(46, 40, 0));
    gScenario.vhOwner[5] = 0;
    gScenario.vhOwner[6] = 2; // an empty slot at (0, 0) held by nobody
    EXPECT_TRUE(IsNearUnheldObjective(3, 2, 0));
}

} // namespace

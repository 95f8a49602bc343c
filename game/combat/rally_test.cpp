/*
 * Checks RallyUnit draw by draw against a scripted random source. A script lists the expected
 * bounds and results, and an empty Errors() shows that the draws matched it. Below(100, n) is a
 * leader's attempt, and Below(300, 299) follows each success because AddSuppression draws once
 * itself. A missing draw thus matters as much as a present one: it shows that a leader was passed
 * over.
 */
#include "game/combat/rally.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/combat/firefixture.h"
#include "testkit/scripted_random.h"

namespace {

using namespace firetest;
using testkit::Below;
using testkit::ScriptedRandom;

// Unit 1 is pinned, in command and led by leader 1 with rating 5. The formation's posts are empty,
// so only the unit's own leader can try until a test fills them.
class RallyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetFire();
        gForm[0].commandUnit = kNoUnit;
        gForm[0].hqUnit = kNoUnit;
        gForm[0].parentHq = kNoUnit;
        UnitRecord& u = PutUnit(1, 0, 68, 10, 10);
        u.suppression = 40;
        u.status = kStatusPinned;
        u.hqLink = 2;
        u.leader = 1;
        Leader(1, 5);
    }
    void TearDown() override {
        // The hooks are global, so they are cleared to keep one test's script and text capture out
        // of the next.
        gRandomHook = nullptr;
        gTextDrawHook = nullptr;
    }
    // Also sets the strain back to 0, so calling it again gives the leader a fresh turn.
    static LeaderRecord& Leader(int16_t slot, int8_t rating) {
        LeaderRecord& l = gLeader[slot];
        l.inUse = 1;
        l.rally = rating;
        l.rallyStrain = 0;
        return l;
    }
};

// Rating 5 at preference 100: 5, 3 and 1 in 100, each success costing 2 points.
TEST_F(RallyTest, ALeadersChancesFallWithEachSuccess) {
    {
        // The rolls 4, 2 and 0 each lie just below the chances 5, 3 and 1. The fourth call finds 5
        // - 6 = -1 and draws nothing.
        ScriptedRandom script({Below(100, 4), Below(300, 299), Below(100, 2), Below(300, 299), Below(100, 0),
                               Below(300, 299)});
        for (int i = 0; i < 4; ++i)
            RallyUnit(1, 0);
        EXPECT_EQ(script.Errors(), "") << "the fourth try is not made: no points left";
    }
    EXPECT_EQ(int(gLeader[1].rallyStrain), 6);
    // A roll at the chance fails and uses up the rest of the turn.
    gLeader[1].rallyStrain = 0;
    {
        // One draw serves both calls: the failure sets the strain to 5, which leaves no chance for
        // the second.
        ScriptedRandom script({Below(100, 5)});
        RallyUnit(1, 0);
        RallyUnit(1, 0);
        EXPECT_EQ(script.Errors(), "");
    }
    EXPECT_EQ(int(gLeader[1].rallyStrain), 5);
}

TEST_F(RallyTest, DamageCutsTheChanceButNeverBelowOne) {
    // 5 - 3 x 4 = -7, which is raised to 1.
    gUnit[1].damage = 4;
    ScriptedRandom script({Below(100, 1)});
    RallyUnit(1, 0);
    EXPECT_EQ(script.Errors(), "");
    EXPECT_EQ(int(gLeader[1].rallyStrain), 5) << "1 is not below 1: a failure";
}

// The chance by the unit's state: rating less 3 x damage, halved (toward zero) when Routed, 0.8 of
// it when Retreating, 0.7 of it when the damage has reached the men (10 gives 6), at least 1. A
// roll below the chance succeeds; at the chance it fails.
TEST_F(RallyTest, RoutedRetreatingAndBattered) {
    // Damage and state cuts apply in order, each cut to a whole number. Rating 55, Retreating,
    // damage 5: 40, then 32, then 22. Rating 10, Routed, damage 4: -2, then -1, raised to 1.
    struct Case {
        int8_t rating;
        uint8_t status;
        uint16_t damage;
        int32_t chance;
    } cases[] = {
        {50, kStatusRouted, 0, 25},     {41, kStatusRouted, 0, 20}, {50, kStatusRetreating, 0, 40},
        {46, kStatusRetreating, 0, 36}, {25, kStatusPinned, 5, 6},  {60, kStatusRouted, 5, 15},
        {55, kStatusRetreating, 5, 22}, {10, kStatusRouted, 4, 1},  {50, kStatusPinned, 4, 38},
    };
    for (const Case& c : cases) {
        // Rolling chance - 1 and then chance itself pins the value exactly; a chance off by one
        // either way would fail one of the two.
        for (bool succeed : {true, false}) {
            UnitRecord& u = gUnit[1];
            u.status = c.status;
            u.damage = c.damage;
            // With 5 men, damage 4 stays short of the 0.7 cut and damage 5 reaches it.
            u.men = 5;
            u.suppression = 40;
            Leader(1, c.rating);
            std::vector<testkit::ScriptedDraw> draws = {Below(100, succeed ? c.chance - 1 : c.chance)};
            if (succeed) draws.push_back(Below(300, 299));
            ScriptedRandom script(draws);
            RallyUnit(1, 0);
            EXPECT_EQ(script.Errors(), "") << int(c.rating) << " " << int(c.status) << " " << c.damage;
            // A success costs 2 points whatever the rating, while a failure raises the strain to
            // the full rating.
            EXPECT_EQ(int(gLeader[1].rallyStrain), succeed ? 2 : int(c.rating))
                << int(c.rating) << " " << int(c.status) << " " << c.damage << (succeed ? " below" : " at");
        }
    }
}

TEST_F(RallyTest, ASuccessLeavesHalfTheSuppressionRoundedDown) {
    // The odd value shows the rounding: 5 loses (5 + 1) / 2 = 3 and keeps 2.
    for (int s : {5, 4, 40}) {
        gUnit[1].suppression = uint8_t(s);
        // Each success adds 2 to the strain, so without this reset the later rounds would roll
        // against smaller chances.
        gLeader[1].rallyStrain = 0;
        ScriptedRandom script({Below(100, 0), Below(300, 299)});
        RallyUnit(1, 0);
        EXPECT_EQ(int(gUnit[1].suppression), s / 2) << "from " << s;
    }
}

TEST_F(RallyTest, TheFormationCommanderRalliesOnlyUnitsInCommand) {
    gUnit[1].leader = kNoUnit; // the unit has no leader of its own
    PutUnit(2, 0, 55, 12, 10).leader = 2;
    Leader(2, 9);
    // Both fields are needed: commandUnit supplies the leader, hqUnit the place the unit must be
    // near. Unit 2 stands close enough, so hqLink alone decides.
    gForm[0].commandUnit = 2;
    gForm[0].hqUnit = 2;
    gUnit[1].hqLink = 1;
    {
        // An empty script turns any draw into an error, so this proves that no attempt was made.
        ScriptedRandom none({});
        EXPECT_EQ(RallyUnit(1, 0), 0);
        EXPECT_EQ(none.Errors(), "");
    }
    gUnit[1].hqLink = 2;
    // 99 is far above the chance of 9, so the attempt fails and the strain rises to the full
    // rating.
    ScriptedRandom one({Below(100, 99)});
    RallyUnit(1, 0);
    EXPECT_EQ(one.Errors(), "");
    EXPECT_EQ(int(gLeader[2].rallyStrain), 9);
}

TEST_F(RallyTest, ASpentLeaderMakesNoAttemptAndTheNextOneTries) {
    gLeader[1].rallyStrain = 7; // more than his rating
    PutUnit(3, 0, 55, 11, 10).leader = 3;
    Leader(3, 6);
    // parentHq names both the leader's unit and the place to stand by, and this attempt does not
    // depend on hqLink.
    gForm[0].parentHq = 3;
    ScriptedRandom script({Below(100, 0), Below(300, 299)});
    RallyUnit(1, 0);
    EXPECT_EQ(script.Errors(), "");
    EXPECT_EQ(int(gLeader[3].rallyStrain), 2);
    EXPECT_EQ(int(gLeader[1].rallyStrain), 7);
}

TEST_F(RallyTest, AnnouncedRalliesOfLightlySuppressedUnitsAreRefused) {
    gUnit[1].suppression = 1;
    {
        // The refusal comes before any leader is looked at, so nothing is drawn and no points are
        // spent.
        ScriptedRandom none({});
        EXPECT_EQ(RallyUnit(1, 1), 0);
        EXPECT_EQ(none.Errors(), "");
    }
    EXPECT_TRUE(WasPrinted("May Not Rally if Suppression is Less than 2"));
    // The computer's silent rally goes ahead whatever the suppression.
    ScriptedRandom script({Below(100, 0), Below(300, 299)});
    // Returns 0 although the rally succeeds, because only an announced success sets the result;
    // the strain of 2 shows that it took place.
    EXPECT_EQ(RallyUnit(1, 0), 0);
    EXPECT_EQ(script.Errors(), "");
    EXPECT_EQ(int(gLeader[1].rallyStrain), 2);
}

TEST_F(RallyTest, AnAnnouncedSuccessSaysSoAndClearsTheRetreatMark) {
    // The mark is cleared because the unit is Pinned, which ranks below Retreating.
    gUnit[1].retreatMark = 223;
    std::strncpy(gLeader[1].name, "Hale", 15);
    ScriptedRandom script({Below(100, 0), Below(300, 299)});
    // A result of 1 also needs the unit's side to differ from gCompSide, since the announcement is
    // skipped otherwise.
    EXPECT_EQ(RallyUnit(1, 1), 1);
    EXPECT_TRUE(WasPrinted("reduces suppression"));
    EXPECT_TRUE(WasPrinted("Hale"));
    EXPECT_EQ(int(gUnit[1].retreatMark), 0);
}

} // namespace

#include "game/combat/experience.h"

#include <gtest/gtest.h>

#include "game/combat/combatfixture.h"
#include "testkit/scripted_random.h"

namespace {

using testkit::Below;
using testkit::ScriptedRandom;

class ExperienceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetCombat();
        PutUnit(0, 0, 13).leader = 0; // a tank with its own leader: its arm is armour
        PutUnit(7, 0, 1).leader = 7;  // the formation's commander, an infantry unit
        gForm[0].commandUnit = 7;
        PutUnit(3, 1, 26); // the victim
        gUnitTypeTable[4].inUse = 1;
        gUnitTypeTable[4].cost = 3;
        gUnit[3].unitType = 4;
    }
};

TEST_F(ExperienceTest, ShotAndHitAwardsByExperience) {
    gUnit[0].experience = 60;
    {
        // 2 points; the leader draws rally, infantry, artillery, armour from 2; the tank's own arm
        // (armour) in full, the others halved.
        ScriptedRandom random({Below(2, 1), Below(2, 1), Below(2, 1), Below(2, 1)});
        AwardShotExperience(0);
        EXPECT_EQ(random.Errors(), "");
    }
    EXPECT_EQ(gUnitExp[0], 2);
    EXPECT_EQ(gLeadExp[0][0], 1);
    EXPECT_EQ(gLeadExp[0][1], 0);
    EXPECT_EQ(gLeadExp[0][2], 0);
    EXPECT_EQ(gLeadExp[0][3], 1);
    struct Case {
        uint8_t experience;
        uint16_t shot, hit;
    } cases[] = {{74, 2, 5}, {75, 1, 2}, {99, 1, 2}, {100, 0, 1}, {200, 0, 1}};
    for (const Case& c : cases) {
        gUnit[0].experience = c.experience;
        gUnitExp[0] = 0;
        AwardShotExperience(0);
        EXPECT_EQ(gUnitExp[0], c.shot) << int(c.experience);
        AwardHitExperience(0);
        EXPECT_EQ(gUnitExp[0], c.shot + c.hit) << int(c.experience);
    }
    gUnitExp[0] = 65535;
    gUnit[0].experience = 60;
    AwardShotExperience(0);
    EXPECT_EQ(gUnitExp[0], 1) << "the counter wraps";
}

// Victim's type costs 3, firer experience 80: a = 30; the leader draws from 60, the unit twice
// from 30, the formation commander (infantry) from 15.
TEST_F(ExperienceTest, KillAward) {
    gUnit[0].experience = 80;
    {
        ScriptedRandom random({Below(60, 10), Below(60, 20), Below(60, 30), Below(60, 40), Below(30, 29),
                               Below(30, 29), Below(15, 1), Below(15, 2), Below(15, 3), Below(15, 4)});
        AwardKillExperience(0, 3);
        EXPECT_EQ(random.Errors(), "");
    }
    EXPECT_EQ(gUnitExp[0], 58);
    EXPECT_EQ(gLeadExp[0][0], 10);
    EXPECT_EQ(gLeadExp[0][1], 10);
    EXPECT_EQ(gLeadExp[0][2], 15);
    EXPECT_EQ(gLeadExp[0][3], 40);
    // The arm of the unit that earned the award counts (armour), not the commander's own.
    EXPECT_EQ(gLeadExp[7][0], 1);
    EXPECT_EQ(gLeadExp[7][1], 1);
    EXPECT_EQ(gLeadExp[7][2], 1);
    EXPECT_EQ(gLeadExp[7][3], 4);
    EXPECT_EQ(int(gLeader[0].kills), 1);
    EXPECT_EQ(gUnit[0].suppression, 0) << "no suppression to shed";
}

// A victim costing 10 or more and a green firer: a = 200; the leader's share 400 is held to 255
// (a byte), the commander's is 100.
TEST_F(ExperienceTest, GreenFirersKillAwardIsHeldToAByte) {
    gUnitTypeTable[4].cost = 40;
    gUnit[0].experience = 70;
    gLeader[0].kills = 50000;
    ScriptedRandom random({Below(255, 0), Below(255, 0), Below(255, 0), Below(255, 254), Below(200, 199),
                           Below(200, 0), Below(100, 0), Below(100, 0), Below(100, 0), Below(100, 0)});
    AwardKillExperience(0, 3);
    EXPECT_EQ(random.Errors(), "");
    EXPECT_EQ(gUnitExp[0], 199);
    EXPECT_EQ(gLeadExp[0][3], 254);
    EXPECT_EQ(int(gLeader[0].kills), 50000) << "the kill count stops at 50000";
}

TEST_F(ExperienceTest, KillAwardShedsSuppression) {
    gUnit[0].suppression = 5;
    gUnit[0].morale = 0;
    AwardKillExperience(0, 3);
    EXPECT_EQ(gUnit[0].suppression, 4);
}

// Links that point nowhere award nothing to nobody: no leader, no formation, no unit type.
TEST_F(ExperienceTest, BrokenLinksAreSkipped) {
    gUnit[0].leader = kNoUnit;
    gUnit[0].formation = 999;
    gUnit[3].unitType = 2000;
    {
        ScriptedRandom random({Below(0, 0), Below(0, 0)});
        AwardKillExperience(0, 3);
        EXPECT_EQ(random.Errors(), "");
    }
    EXPECT_EQ(gUnitExp[0], 0);
    ScriptedRandom random({});
    AwardKillExperience(0, 3000);
    AwardKillExperience(-1, 3);
    AwardShotExperience(8); // beyond the unit count
    AwardLeaderExperience(900, 10, 0);
    AwardLeaderExperience(0, 10, -1);
    EXPECT_EQ(random.Errors(), "");
}

} // namespace

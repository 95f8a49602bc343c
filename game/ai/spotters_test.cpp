#include "game/ai/spotters.h"

#include <gtest/gtest.h>

#include "game/ai/fireplan.h"
#include "game/combat/artydelay.h"
#include "game/combat/combatfixture.h"
#include "game/common/battlestate.h"
#include "game/shell/hexgeom.h"
#include "testkit/scripted_random.h"

namespace {

using testkit::Below;
using testkit::OneTo;
using testkit::ScriptedRandom;

constexpr uint8_t kInfantry = 1, kMortar = 5, kFieldGun = 9, kOffMapArty = 10, kMediumTank = 13,
                  kObserver = 63;
constexpr int16_t kTube = 1, kHowitzer = 2, kArm = 3;

class SpotterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetCombat();
        gFormCon[0] = gFormCon[1] = 1;
        gCompSide = 3;
        gScenario.turn = 4;
        gScenario.mission[0] = kMissionAssault;
        gScenario.mission[1] = kMissionDefend;
        gScenario.mapSide[1] = 1;
        for (int i = 0; i < kVictoryHexes; ++i)
            gScenario.vhOwner[i] = 0;
        PutWeapon(kTube, 3, 3, 30, 30);
        PutWeapon(kHowitzer, 7, 6, 30, 255);
        PutWeapon(kArm, 16, 3, 60, 40);
        PutUnit(0, 0, kObserver, 5, 20);
    }
    static UnitRecord& Battery(int16_t i, uint8_t cls, int16_t x, int16_t y) {
        UnitRecord& u = PutUnit(i, 0, cls, x, y);
        Arm(i, 0, cls == kOffMapArty ? kHowitzer : cls == kMortar ? kTube : kHowitzer, 10);
        u.offMap = cls == kOffMapArty;
        return u;
    }
};

// An infantry squad of 5 men seen by the spotter: 5 x 6 (infantry) x 6 (seen) x 4, times 3 + 4 for
// the threat of the squad itself and no friends near.
TEST_F(SpotterTest, AVisibleSquadIsWorthItsMenByClassSightAndThreat) {
    PutUnit(1, 1, kInfantry, 30, 20);
    gLosList[0][1] = 1;
    Battery(2, kOffMapArty, -1, -1);
    {
        ScriptedRandom r({Below(99, 10), Below(99, 10)}); // one battery
        ChooseSpotterTarget(0);
        EXPECT_EQ(r.Errors(), "");
    }
    EXPECT_EQ(+gUnit[0].targetX, 30);
    EXPECT_EQ(+gUnit[0].targetY, 20);
    EXPECT_EQ(+gUnit[1].aiTargeted, 3) << "2 for the choice, 1 for the battery on its hex";
    EXPECT_EQ(+gUnit[2].fireOrder, 1001);
    EXPECT_EQ(+gUnit[2].spotter, 0);
    EXPECT_EQ(+gUnit[2].targetX, 30);
    // Targeted units are passed over until the count decays.
    gUnit[2].fireOrder = kNoFireOrder;
    ScriptedRandom r({Below(32, 0)});
    ChooseSpotterTarget(0);
    EXPECT_EQ(r.Errors(), "");
    EXPECT_EQ(+gUnit[2].fireOrder, kNoFireOrder);
}

TEST_F(SpotterTest, DangerCloseAndFriendsNearAFootTargetMakeItWorthless) {
    PutUnit(1, 1, kInfantry, 7, 20); // two hexes from the spotter
    gLosList[0][1] = 1;
    PutUnit(3, 1, kInfantry, 30, 20);
    PutUnit(4, 0, kInfantry, 31, 20); // a friend beside it: E 3 + 2 = 5 is not above 2 x F
    gLosList[0][3] = 1;
    gScenario.turn = 1;
    ScriptedRandom none({});
    ChooseSpotterTarget(0);
    EXPECT_EQ(none.Errors(), "") << "no target, and no speculative fire in turn 1 of an attack";
    EXPECT_EQ(+gUnit[0].targetX, 0);
}

TEST_F(SpotterTest, ABatteryNeedsRangeTwentyHexesUnlessMortarAndNoMoveThisTurn) {
    Battery(1, kFieldGun, 20, 20); // 10 hexes from the target: too close for a gun
    Battery(2, kMortar, 25, 20);   // a mortar may fire close
    Battery(3, kMortar, 26, 20);   // moved this turn
    gUnit[3].hexesMoved = 2;
    Battery(4, kOffMapArty, -1, -1);
    for (int16_t i = 1; i <= 4; ++i) {
        gUnit[i].formation = uint16_t(10 + i); // each its own formation: no mates called in
        gFormCon[10 + i] = 1;
    }
    {
        // N = 99: every qualifying battery joins.
        ScriptedRandom r({Below(99, 81)});
        AssignBombardMission(0, 30, 20);
        EXPECT_EQ(r.Errors(), "");
    }
    EXPECT_EQ(+gUnit[1].fireOrder, kNoFireOrder);
    EXPECT_EQ(+gUnit[2].fireOrder, 1001);
    EXPECT_EQ(+gUnit[2].missionTimer, ArtilleryResponseDelay(2, 0, 0));
    EXPECT_EQ(+gUnit[3].fireOrder, kNoFireOrder);
    EXPECT_EQ(+gUnit[4].fireOrder, 1001);
    // The hex is kept off the edges: at least 2, at most 0.98 of the width and 2 short of the bottom.
    AssignBombardMission(0, 0, 60);
    EXPECT_EQ(+gUnit[0].targetX, 2);
    EXPECT_EQ(+gUnit[0].targetY, 38);
}

TEST_F(SpotterTest, AnAntiRadiationBatteryFiresOnlyAtRadar) {
    UnitRecord& a = Battery(1, kOffMapArty, -1, -1);
    Arm(1, 0, kArm, 4);
    a.weapon[0] = kArm;
    PutWeapon(kArm, 16, 3, 60, 255);
    PutUnit(5, 1, kMediumTank, 30, 20);
    {
        ScriptedRandom r({Below(99, 81)});
        AssignBombardMission(0, 30, 20);
        EXPECT_EQ(r.Errors(), "");
    }
    EXPECT_EQ(+gUnit[1].fireOrder, kNoFireOrder);
    gUnit[5].fireControl = 100;
    {
        ScriptedRandom r({Below(99, 81)});
        AssignBombardMission(0, 30, 20);
        EXPECT_EQ(r.Errors(), "");
    }
    EXPECT_EQ(+gUnit[1].fireOrder, 1001);
}

TEST_F(SpotterTest, FormationMatesFireAroundTheBatterysTarget) {
    UnitRecord& lead = Battery(1, kMortar, 25, 20);
    lead.formation = 1;
    for (int16_t i = 2; i <= 3; ++i) {
        UnitRecord& m = Battery(i, kMortar, int16_t(40), int16_t(5 + i));
        m.formation = 1;
        m.formationSlot = uint8_t(i);
        m.hexesMoved = 5; // their own state plays no part
    }
    {
        ScriptedRandom r({Below(99, 10), Below(99, 10)});
        AssignBombardMission(0, 30, 20);
        EXPECT_EQ(r.Errors(), "");
    }
    for (int16_t i = 2; i <= 3; ++i) {
        int16_t x = 0, y = 0;
        HexStep(int16_t(i), 1, 30, 20, x, y);
        EXPECT_EQ(+gUnit[i].fireOrder, 1001);
        EXPECT_EQ(+gUnit[i].targetX, x) << i;
        EXPECT_EQ(+gUnit[i].targetY, y) << i;
        EXPECT_EQ(+gUnit[i].missionTimer, +gUnit[1].missionTimer);
    }
}

TEST_F(SpotterTest, TheReviewShiftsOntoAConcentrationOrCallsOffNearFriends) {
    UnitRecord& b = Battery(1, kOffMapArty, -1, -1);
    b.fireOrder = 1001;
    b.targetX = 20;
    b.targetY = 20;
    b.missionTimer = 4;
    b.shots[0] = 3;
    PutUnit(2, 1, kInfantry, 23, 20); // an enemy 3 hexes off: worth 3
    ReviewBombardMissions(0);
    EXPECT_EQ(+b.targetX, 23);
    EXPECT_EQ(+b.missionTimer, 5) << "half the distance added";
    // Friends crowding the target with no enemy near: called off.
    gUnit[2].inUse = 0;
    b.targetX = 20;
    b.missionTimer = 5;
    for (int16_t i = 3; i <= 5; ++i)
        PutUnit(i, 0, kInfantry, int16_t(19 + (i - 3)), 21);
    ReviewBombardMissions(0);
    EXPECT_EQ(+b.fireOrder, kNoFireOrder);
    EXPECT_EQ(+b.shots[0], 3) << "the shots it fired stay counted: the call-off hands none back";
    // A human side's missions are never reviewed.
    b.fireOrder = 1001;
    gCompSide = 1;
    ReviewBombardMissions(0);
    EXPECT_EQ(+b.fireOrder, 1001);
}

TEST_F(SpotterTest, ThreatScoreCountsSoftUnitsByDistanceBands) {
    PutUnit(1, 1, kInfantry, 20, 20);
    PutUnit(2, 1, kInfantry, 22, 20);
    PutUnit(3, 1, kInfantry, 25, 20);
    PutUnit(4, 1, kMediumTank, 20, 21); // armour does not count
    PutUnit(5, 0, kInfantry, 21, 20);
    EXPECT_EQ(ThreatScore(0, 1, 0), 3 + 2 + 1);
    EXPECT_EQ(ThreatScore(0, 1, 1), 3);
    gUnit[2].status = kStatusRetreating;
    EXPECT_EQ(ThreatScore(0, 1, 0), 3 + 1);
}

} // namespace

#include "game/combat/lossshock.h"

#include <gtest/gtest.h>

#include "game/combat/firefixture.h"

namespace {

using namespace firetest;

class LossShockTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetFire(); }
    void TearDown() override {
        gRandomHook = nullptr;
        gTextDrawHook = nullptr;
    }
};

TEST_F(LossShockTest, FriendsNearALossAreShakenByItsKindAndDistance) {
    RandomHookScope hook(&HighDraws); // every roll beats the friend's nerve; amounts at their top
    struct Case {
        uint8_t lostClass; // 68 infantry, 13 a tank
        int16_t distance;
        int suppression;
    } cases[] = {{68, 1, 3}, {68, 2, 2}, {68, 4, 2}, {68, 5, 0}, {13, 0, 7}, {13, 1, 7},
                 {13, 3, 5}, {13, 4, 2}, {13, 6, 2}, {13, 7, 0}};
    for (const Case& c : cases) {
        ResetFire();
        PutUnit(0, 0, c.lostClass, 10, 10);
        UnitRecord& f = PutUnit(1, 0, 68, int16_t(10 + c.distance), 10);
        f.experience = 10;
        f.morale = 90;
        PutUnit(2, 1, 68, 11, 10).morale = 90; // the enemy is not shaken
        SpreadLossShock(0);
        EXPECT_EQ(int(gUnit[1].suppression), c.suppression)
            << "class " << int(c.lostClass) << " at " << c.distance;
        EXPECT_EQ(int(gUnit[2].suppression), 0);
    }
    // Experience and morale of 300 or more never give way.
    ResetFire();
    PutUnit(0, 0, 13, 10, 10);
    UnitRecord& f = PutUnit(1, 0, 68, 11, 10);
    f.experience = 210;
    f.morale = 90;
    SpreadLossShock(0);
    EXPECT_EQ(int(gUnit[1].suppression), 0);
}

TEST_F(LossShockTest, RetreatScoresFavourTheHomeEdge) {
    gScenario.mapSide[0] = 0; // home to the west
    PutUnit(1, 0, 68, 20, 20);
    EXPECT_EQ(HomeDirection(1), 3);
    const int16_t want[6] = {12, 15, 18, 21, 18, 15};
    for (int16_t dir = 0; dir < 6; ++dir)
        EXPECT_EQ(ScoreRetreatDirection(1, dir), want[dir]) << "direction " << dir;
    EXPECT_EQ(ChooseRetreatDirection(1), 3);
    gScenario.mapSide[0] = 1;
    EXPECT_EQ(HomeDirection(1), 0);
    EXPECT_EQ(ChooseRetreatDirection(1), 0);
}

TEST_F(LossShockTest, AnEnemyFirerCloseBySpoilsEveryDirection) {
    PutUnit(1, 0, 68, 20, 20);
    PutUnit(2, 1, 68, 24, 20);
    gFiringUnit = 2;
    for (int16_t dir = 0; dir < 6; ++dir)
        EXPECT_EQ(ScoreRetreatDirection(1, dir), -2);
    EXPECT_EQ(ChooseRetreatDirection(1), 3) << "the home direction stays";
    gFiringUnit = -1;
}

TEST_F(LossShockTest, EnemiesAllAroundLeaveNoWayOut) {
    PutUnit(1, 0, 68, 20, 20);
    for (int16_t d = 0; d < 6; ++d) {
        int16_t x, y;
        HexStep(d, 1, 20, 20, x, y);
        PutUnit(int16_t(2 + d), 1, 68, x, y);
    }
    for (uint32_t seed = 1; seed < 30; ++seed) {
        SeedTrial(seed);
        EXPECT_EQ(ChooseRetreatDirection(1), kNoRetreat);
    }
}

TEST_F(LossShockTest, PartlyEncircledUnitsGoByTheirMorale) {
    UnitRecord& u = PutUnit(1, 0, 68, 20, 20);
    u.morale = 70;
    // Enemies to the west, north-west and south-west: four directions stay open.
    for (int16_t d : {2, 3, 4}) {
        int16_t x, y;
        HexStep(d, 1, 20, 20, x, y);
        PutUnit(int16_t(2 + d), 1, 68, x, y);
    }
    {
        RandomHookScope low(&LowDraws); // the ring roll asks for 2, the morale roll holds
        EXPECT_EQ(ChooseRetreatDirection(1), 0) << "the lowest open direction";
    }
    {
        RandomHookScope high(&HighDraws); // ring 4 > 3 blocked: the choice of the scores stands
        const int16_t d = ChooseRetreatDirection(1);
        EXPECT_NE(d, kNoRetreat);
    }
    // Three blocked with a ring of 2 and a failed morale roll: no way out.
    RandomHookScope rule([](RandomDraw kind, int32_t bound) -> int32_t {
        if (kind == RandomDraw::Below && bound == 3) return 0;
        return HighDraws(kind, bound);
    });
    EXPECT_EQ(ChooseRetreatDirection(1), kNoRetreat);
}

TEST_F(LossShockTest, ABrokenUnitSharingItsHexWithTheEnemyIsCaughtTwoTimesInThree) {
    UnitRecord& u = PutUnit(1, 0, 68, 20, 20);
    u.morale = 95;
    u.status = kStatusRetreating;
    PutUnit(2, 1, 68, 20, 20);
    int caught = 0;
    const int trials = 20000;
    SeedTrial(50);
    for (int i = 0; i < trials; ++i)
        if (ChooseRetreatDirection(1) == kNoRetreat) ++caught;
    // The morale roll fails 9 times in 100 (above 90); otherwise 65 in 99.
    EXPECT_NEAR(double(caught) / trials, 0.09 + 0.91 * 65.0 / 99, 0.012);
}

TEST_F(LossShockTest, NearASideEdgeTheUnitHeadsHome) {
    PutUnit(1, 0, 68, 4, 20);
    PutUnit(2, 0, 68, 3, 20); // a friend in the way west lowers nothing decisive
    EXPECT_EQ(ChooseRetreatDirection(1), 3);
}

TEST_F(LossShockTest, DischargersSmokeTheThreeHexesAheadOfTurretOrHull) {
    UnitRecord& u = PutUnit(1, 0, 13, 20, 20);
    u.smokeDischargers = 2;
    gLoc[1].direction0 = 3; // hull west
    gLoc[1].direction1 = 0; // turret east
    gLoc[1].shape1 = 77;    // it has a turret
    FireSmokeDischargers(1);
    for (int16_t d : {0, 1, 5}) {
        int16_t x, y;
        HexStep(d, 1, 20, 20, x, y);
        EXPECT_EQ(int(Hex(x, y).smoke), 75) << "direction " << d;
    }
    EXPECT_EQ(int(gUnit[1].smokeDischargers), 1);
    gLoc[1].shape1 = kNoShape; // no turret: along the hull
    FireSmokeDischargers(1);
    int16_t x, y;
    HexStep(3, 1, 20, 20, x, y);
    EXPECT_EQ(int(Hex(x, y).smoke), 75);
    EXPECT_EQ(int(gUnit[1].smokeDischargers), 0);
    HexStep(4, 1, 20, 20, x, y);
    const int before = Hex(x, y).smoke;
    FireSmokeDischargers(1);
    EXPECT_EQ(int(Hex(x, y).smoke), before) << "no loads left: nothing";
}

TEST_F(LossShockTest, EnemyCountsOfAHex) {
    PutUnit(1, 1, 68, 20, 20);
    PutUnit(2, 1, 68, 20, 20).status = kStatusRouted;
    PutUnit(3, 0, 68, 20, 20);
    gLoc[1].hidden = 1;
    EXPECT_EQ(CountEnemiesInGoodOrder(20, 20, 0), 1);
    EXPECT_EQ(CountEnemiesInHex(20, 20, 0), 1); // the routed one, spotted
}

} // namespace

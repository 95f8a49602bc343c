#include "game/combat/hitchance.h"

#include <gtest/gtest.h>

#include "game/combat/combatfixture.h"
#include "testkit/scripted_random.h"

namespace {

using testkit::Below;
using testkit::ScriptedRandom;

class HitChanceTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetCombat(); }
};

// Weapon of warhead size 2, accuracy 5, range 20: the curve of its accuracy score.
TEST_F(HitChanceTest, AccuracyAtRangeFallsFromFourNinetyToTen) {
    PutWeapon(3, 6, 2, 5, 20);
    struct Case {
        int16_t range;
        int32_t want;
    } cases[] = {{0, 490}, {5, 250}, {20, 10}, {21, -2}};
    for (const Case& c : cases)
        EXPECT_EQ(AccuracyAtRange(3, c.range), c.want) << "range " << c.range;
    EXPECT_EQ(AccuracyAtRange(500, 1), -4);
    EXPECT_EQ(AccuracyAtRange(-1, 1), -4);
}

TEST_F(HitChanceTest, AccuracyAtRangeRulesOfWeaponKinds) {
    // Warhead size 1 (a = 100) loses 20 % above 4 hexes and 20 % more above 8: at 4 the whole 100,
    // 250 + 60 x 240 / 100; at 5 and 8 a = 80, 250 + (80 - 10 r) x 240 / 80; at 9 a = 64,
    // 250 - (90 - 64) x 240 / (200 - 64).
    PutWeapon(1, 1, 1, 10, 20);
    struct Band {
        int16_t range;
        int32_t want;
    } bands[] = {{4, 394}, {5, 340}, {8, 250}, {9, 205}};
    for (const Band& b : bands)
        EXPECT_EQ(AccuracyAtRange(1, b.range), b.want) << "range " << b.range;
    // Guided: inside the minimum range refused, below twice it a quarter, else a half.
    PutWeapon(2, 13, 3, 20, 40).sabotRange = 3;
    EXPECT_EQ(AccuracyAtRange(2, 2), -3);
    EXPECT_EQ(AccuracyAtRange(2, 5), 50);
    EXPECT_EQ(AccuracyAtRange(2, 6), 100);
    // An off-map aircraft weapon of range below 2 has its raw score.
    PutWeapon(4, 11, 2, 7, 1);
    EXPECT_EQ(AccuracyAtRange(4, 0), 70);
    // Stand-off: a guided bomb fires at its maximum range without a minimum, and gains 15.
    PutWeapon(5, 17, 4, 20, 30).sabotRange = 10;
    EXPECT_EQ(AccuracyAtRange(5, 2), -3);
    gStandoffAttack = 1;
    EXPECT_EQ(AccuracyAtRange(5, 2), 107); // (200 + 15) / 2
}

// A weapon with accuracy 0 scores 0; the curve never divides by it.
TEST_F(HitChanceTest, AccuracyZeroScoresZeroEvenAtRangeZero) {
    PutWeapon(6, 6, 2, 0, 20);
    EXPECT_EQ(AccuracyAtRange(6, 0), 0);
    EXPECT_EQ(AccuracyAtRange(6, 10), 0);
}

TEST_F(HitChanceTest, TargetSizeFactorTable) {
    PutUnit(1, 1, 26); // a truck: a vehicle
    PutUnit(2, 1, 1);  // infantry
    EXPECT_EQ(TargetSizeFactor(1, 1), 100);
    EXPECT_EQ(TargetSizeFactor(1, 2), 75);
    EXPECT_EQ(TargetSizeFactor(5, 2), 240);
    EXPECT_EQ(TargetSizeFactor(-9, 2), 3);
    const int32_t want[] = {3, 4, 5, 6, 10, 15, 25, 50};
    for (int s = -7; s <= 0; ++s)
        EXPECT_EQ(TargetSizeFactor(s, 2), want[s + 7]) << s;
    EXPECT_EQ(TargetSizeFactor(2, 2), 125);
    EXPECT_EQ(TargetSizeFactor(3, 2), 180);
}

TEST_F(HitChanceTest, VisibilityHitAdjust) {
    gScenario.visibility = 6;
    EXPECT_EQ(VisibilityHitAdjust(50, 40), 37);
    EXPECT_EQ(VisibilityHitAdjust(1, 0), 1);
    gScenario.visibility = 7;
    EXPECT_EQ(VisibilityHitAdjust(150, 0), 99);
    EXPECT_EQ(VisibilityHitAdjust(0, 0), 1);
}

// A medium tank (experience 65, no fire control, no rangefinder) fires a medium gun (warhead 2,
// accuracy 10, range 40) with HE at a truck of size 2 ten hexes east on open ground. Worked by hand:
// accuracy score 250, base 251, score 25100, size x 125 % = 31375; then the ranging band, +5000 for
// an unsuppressed firer, and thousandths to percent.
class ShotAtTruckTest : public HitChanceTest {
  protected:
    void SetUp() override {
        HitChanceTest::SetUp();
        PutWeapon(7, 6, 2, 10, 40);
        PutUnit(0, 0, 13, 20, 20);
        Arm(0, 0, 7, 10);
        PutUnit(1, 1, 26, 30, 20).size = 2;
        gUnit[0].fireOrder = 1;
    }
    int16_t Chance(int16_t range = 10) { return HitChance(0, 7, 1, range, 0); }
};

TEST_F(ShotAtTruckTest, RangingBandGrowsWithShotsAtTheSameTarget) {
    struct Case {
        uint8_t shots;
        int16_t want; // band 33, 66, 100
    } cases[] = {{0, 15}, {1, 15}, {2, 25}, {3, 36}, {7, 36}};
    for (const Case& c : cases) {
        gUnit[0].rangingCount = c.shots;
        ScriptedRandom random({Below(100, 10), Below(60, 30), Below(60, 59)});
        EXPECT_EQ(Chance(), c.want) << int(c.shots) << " shots";
        EXPECT_EQ(random.Errors(), "");
    }
    // The count belongs to the current target: at another target the band starts again.
    gUnit[0].rangingCount = 3;
    gUnit[0].fireOrder = 2;
    PutUnit(2, 1, 26, 30, 22);
    ScriptedRandom random({Below(100, 10), Below(60, 30), Below(60, 59)});
    EXPECT_EQ(Chance(), 15);
    EXPECT_EQ(random.Errors(), "");
}

TEST_F(ShotAtTruckTest, SkillComesFromTheLeadersByTheFirstDraw) {
    gUnit[0].leader = 0;
    gLeader[0].command[2] = 30; // armour command of the firer's own leader
    gForm[0].commandUnit = 5;
    gLeader[5].command[2] = 50; // and of the formation's commander
    {
        // Below 50: the commander's 50 (more than the own 30); the training draw 40 passes it, so
        // the second draw comes and does not reach 50 - 60.
        ScriptedRandom random({Below(100, 10), Below(60, 40), Below(60, 0)});
        EXPECT_EQ(Chance(), 15);
        EXPECT_EQ(random.Errors(), "");
    }
    {
        // 50 or more: the own leader's 30; the draw 40 exceeds it: x 0.9, no second draw.
        ScriptedRandom random({Below(100, 60), Below(60, 40)});
        EXPECT_EQ(Chance(), 14);
        EXPECT_EQ(random.Errors(), "");
    }
    {
        // Leader and formation links that point nowhere count as ratings of 0: skill is then the
        // experience 65; the draw 40 passes and the second draw 0 is below 65 - 60: x 1.1.
        gUnit[0].leader = 2000;
        gUnit[0].formation = 999;
        ScriptedRandom random({Below(100, 10), Below(60, 40), Below(60, 0)});
        EXPECT_EQ(Chance(), 16);
        EXPECT_EQ(random.Errors(), "");
    }
}

TEST_F(ShotAtTruckTest, PreviewMakesNoDraws) {
    gHitChancePreview = 1;
    ScriptedRandom random({});
    EXPECT_EQ(Chance(), 15);
    EXPECT_EQ(random.Errors(), "");
}

// At range 1 (and a range of 0, computed as 1): accuracy 466, base 467 x 1.2 x 1.5 = 840, band 33
// raised to 80 by the fire control of 1, score 84000 + 5000.
TEST_F(ShotAtTruckTest, RangeZeroCountsAsOne) {
    PutUnit(1, 1, 26, 21, 20).size = 2;
    for (int16_t range : {0, 1}) {
        ScriptedRandom random({Below(100, 10), Below(51, 50), Below(51, 50)});
        EXPECT_EQ(Chance(range), 89) << range;
        EXPECT_EQ(random.Errors(), "");
    }
    // Below a third of the skill at point blank the chance is raised to it plus a draw of 0..3.
    gPref.PREF_HIT0 = 10;
    ScriptedRandom random({Below(100, 10), Below(51, 50), Below(51, 50), Below(4, 3)});
    EXPECT_EQ(Chance(1), 24);
    EXPECT_EQ(random.Errors(), "");
}

// A chance that comes out below the firer's shots at the target + 2 is raised to that floor.
TEST_F(ShotAtTruckTest, ChanceIsAtLeastTheShotsAtTheTargetPlusTwo) {
    gPref.PREF_HIT0 = 1; // the score comes to 0 %
    gHitChancePreview = 1;
    struct Case {
        uint8_t shots;
        int16_t want;
    } cases[] = {{0, 2}, {1, 3}, {4, 6}, {20, 22}};
    for (const Case& c : cases) {
        gUnit[0].rangingCount = c.shots;
        ScriptedRandom random({});
        EXPECT_EQ(Chance(), c.want) << int(c.shots) << " shots";
        EXPECT_EQ(random.Errors(), "");
    }
}

TEST_F(ShotAtTruckTest, SidePreferenceScalesBeforeTheMinimums) {
    gUnit[0].rangingCount = 3;
    gPref.PREF_HIT0 = 50;
    ScriptedRandom random({Below(100, 10), Below(60, 30), Below(60, 59)});
    EXPECT_EQ(Chance(), 18);
    EXPECT_EQ(random.Errors(), "");
}

TEST_F(ShotAtTruckTest, FirerInOpenWater) {
    gUnit[0].rangingCount = 3;
    Hex(20, 20).flags = kHexWater;
    gUnit[0].speed = 5;
    {
        ScriptedRandom random({Below(100, 10), Below(60, 30), Below(60, 59)});
        EXPECT_EQ(Chance(), 7) << "a firer that can move keeps a fifth";
    }
    gUnit[0].speed = 0;
    {
        ScriptedRandom random({Below(100, 10), Below(60, 30), Below(60, 59)});
        EXPECT_EQ(Chance(), 18) << "an immobile one a half";
    }
    Hex(20, 20).flags = kHexWater | kHexWoodBridge;
    {
        ScriptedRandom random({Below(100, 10), Below(60, 30), Below(60, 59)});
        EXPECT_EQ(Chance(), 36) << "on a bridge nothing";
    }
}

TEST_F(ShotAtTruckTest, StandOffCapsAtNinetyAndAllowsEdgeTargets) {
    gPref.PREF_HIT0 = 10000;
    SeedRandom(5);
    EXPECT_EQ(Chance(), 98) << "99, then at most 100 - range / 5 for an unguided shot";
    gStandoffAttack = 1;
    EXPECT_EQ(Chance(), 90);
    PutUnit(1, 1, 26, 39, 20);
    EXPECT_GE(Chance(), 1) << "a target on the edge is not refused in a stand-off attack";
    gStandoffAttack = 0;
    EXPECT_EQ(Chance(), kHitTargetOnEdge);
}

TEST_F(ShotAtTruckTest, Refusals) {
    EXPECT_EQ(HitChance(1000, 7, 1, 10, 0), kHitBadArguments);
    EXPECT_EQ(HitChance(0, 7, -1, 10, 0), kHitBadArguments);
    EXPECT_EQ(HitChance(0, 500, 1, 10, 0), kHitBadArguments);
    gUnit[0].status = kStatusRetreating;
    EXPECT_EQ(Chance(), kHitBadArguments);
    gUnit[0].status = kStatusReady;
    gUnit[0].carriedBy = 3; // a carried unit may not fire
    EXPECT_EQ(Chance(), kHitRefused);
    gUnit[0].carriedBy = -1;
    ScriptedRandom random({});
    EXPECT_EQ(Chance(41), kHitOutOfRangeHE);
    gShotAmmoKind = kAmmoAP;
    EXPECT_EQ(Chance(41), kHitOutOfRangeAP);
    EXPECT_EQ(random.Errors(), "") << "a refusal draws nothing";
}

// An SP ATGM (guided, warhead 3, accuracy 20, minimum range 2) at the truck with HEAT: base
// 100 + 5 x FC, band 100 whatever the shots at the target, + 5000 for a target that has not moved,
// + 45000 close-in for a steady launcher at a vehicle that has not moved.
TEST_F(ShotAtTruckTest, GuidedShotDrawsAndItsFullBand) {
    PutWeapon(8, 13, 3, 20, 40).sabotRange = 2;
    PutUnit(0, 0, 19, 20, 20);
    Arm(0, 0, 8, 0, 0, 0, 10);
    gUnit[0].fireOrder = 1;
    gShotAmmoKind = kAmmoHEAT;
    {
        ScriptedRandom random({Below(100, 10), Below(155, 0), Below(155, 0), Below(60, 59), Below(60, 59)});
        EXPECT_EQ(HitChance(0, 8, 1, 10, 0), 68);
        EXPECT_EQ(random.Errors(), "");
    }
    {
        // Suppression 10: the nerve draw 174 fails, the draw 5 below the suppression shakes the
        // aim (x 0.45), the guidance draw 154 fails (x 0.8); no +5000, x 60 % for suppression.
        gUnit[0].suppression = 10;
        ScriptedRandom random(
            {Below(100, 10), Below(175, 174), Below(100, 5), Below(155, 154), Below(60, 59), Below(60, 59)});
        EXPECT_EQ(HitChance(0, 8, 1, 10, 0), 30);
        EXPECT_EQ(random.Errors(), "");
    }
}

// Fire control does not help against a helicopter up in the air: an ordinary gun aims with fire
// control 0; on the ground it does.
TEST_F(ShotAtTruckTest, AirTargetTakesAwayFireControl) {
    UnitRecord& heli = PutUnit(1, 1, 53, 30, 20);
    heli.altitude = 1;
    heli.size = 2;
    auto chanceWithFireControl = [&](uint8_t fc) {
        gUnit[0].fireControl = fc;
        SeedRandom(11);
        return Chance();
    };
    EXPECT_EQ(chanceWithFireControl(0), chanceWithFireControl(20));
    heli.altitude = 0;
    EXPECT_LT(chanceWithFireControl(0), chanceWithFireControl(20));
}

} // namespace

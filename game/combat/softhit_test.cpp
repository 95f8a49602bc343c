/*
 * Checks how hits on unarmoured units are resolved, from the loss roll for one hit up to wrecks,
 * melee and taking cover. Tests place units in the global tables, call one combat function and
 * read the tables or the printed text back. Where the exact draws matter they are scripted; where
 * a chance matters many seeded trials are compared with the expected share. Fixed seeds make those
 * trials repeat exactly from run to run. Loops that resolve whole hits mostly reset the battle
 * first, because losses and suppression would otherwise add up.
 */
#include "game/combat/softhit.h"

#include <gtest/gtest.h>

#include <array>

#include "game/combat/firefixture.h"
#include "testkit/scripted_random.h"

namespace {

using namespace firetest;
using testkit::Below;
using testkit::ScriptedRandom;

// The battle lives in globals, so the fixture resets it before each test and puts in weapon 1 for
// the firers to use.
class SoftHitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetFire();
        PutWeapon(1, 1, 1, 40, 6);
    }
    // The hooks are global pointers: one left set would go on acting in whichever test runs next.
    void TearDown() override {
        gRandomHook = nullptr;
        gTextDrawHook = nullptr;
    }
    // A rifle squad of the side at the hex, experience e, not moved.
    static UnitRecord& Squad(int16_t i, int16_t side, int16_t x, int16_t y, uint8_t men, uint8_t e = 50) {
        UnitRecord& u = PutUnit(i, side, 68, x, y);
        u.men = men;
        u.experience = e;
        return u;
    }
};

// Ten stationary men in the open, HE kill 20, warhead 1: ten blast rolls at 75 in 1200 each.
TEST_F(SoftHitTest, CasualtiesFollowTheBlastThresholdsOverSeededDraws) {
    Squad(1, 1, 10, 10, 10, 0);
    struct Case {
        uint8_t moved;
        // 2 and 5 hexes expect the same 900 in 1200, so movement stops adding to the risk at that
        // cap.
        double p; // the chance of each of the ten rolls
    } cases[] = {{0, 75.0 / 1200}, {1, 600.0 / 1200}, {2, 900.0 / 1200}, {5, 900.0 / 1200}};
    for (const Case& c : cases) {
        std::array<int, 11> count{};
        const int trials = 20000;
        for (int i = 0; i < trials; ++i) {
            SeedTrial(uint32_t(7 + i));
            // The roll may change the hexes moved, so the value is set again before each trial.
            // The men are not changed by it, so the squad itself can stay.
            gUnit[1].hexesMoved = c.moved;
            ++count[RollSoftCasualties(1, 1, 20, 0)];
        }
        // Binomial(10, p): check the mean and the share of no loss.
        double mean = 0;
        for (int k = 0; k <= 10; ++k)
            mean += k * double(count[k]) / trials;
        // For a squad that stayed put the mean is 10 x 75 / 1200 = 0.625 men.
        EXPECT_NEAR(mean, 10 * c.p, 0.05) << "moved " << int(c.moved);
        double none = 1;
        // The mean alone would also fit ten men who live or fall together. The share of trials
        // without loss, 0.9375 to the tenth or about 0.52 at rest, shows that the rolls are
        // independent.
        for (int k = 0; k < 10; ++k)
            none *= 1 - c.p;
        EXPECT_NEAR(double(count[0]) / trials, none, 0.015) << "moved " << int(c.moved);
    }
}

TEST_F(SoftHitTest, EveryDirectHitButTheFirstGetsASavingRoll) {
    Squad(1, 1, 10, 10, 9, 90);
    // Three hits, quality 90: the second is saved (10), the third is not (95); the veteran's
    // go-to-ground draw (99) fails. No blast (HE kill 0).
    ScriptedRandom script({Below(100, 95), Below(100, 10), Below(100, 99)});
    // The loss of 2 is the first hit, which has no roll, plus the one saving roll that fails.
    EXPECT_EQ(RollSoftCasualties(1, 1, 0, 300), 2);
    EXPECT_EQ(script.Errors(), "");
}

// The saving quality is (toughness / 100) x experience in whole numbers, at most 90: below a
// toughness of 100 no hit is saved, from 200 on twice the experience counts. Two direct hits make
// one saving roll; the roll at the quality itself fails.
TEST_F(SoftHitTest, SavingQualityIsTheWholeToughnessTimesTheExperience) {
    struct Case {
        int16_t tough;
        uint8_t experience;
        // The one saving draw: the man is saved when it is below the quality. 199 gives 1 x 70 =
        // 70, so 69 saves and 70 does not; 250 gives 2 x 60 = 120, cut to 90, so 89 saves.
        int32_t draw;
        int16_t lost;
    } cases[] = {
        {100, 70, 69, 1}, {100, 70, 70, 2}, {50, 70, 0, 2},   {99, 70, 0, 2},
        {199, 70, 69, 1}, {199, 70, 70, 2}, {200, 40, 79, 1}, {250, 60, 89, 1},
    };
    for (const Case& c : cases) {
        Squad(1, 1, 10, 10, 9, c.experience);
        gPref.PREF_INF_TOUGH1 = c.tough;
        // A single draw is scripted, so at experience 40 to 70 the go-to-ground draw of the test
        // above must not be asked for.
        ScriptedRandom script({Below(100, c.draw)});
        EXPECT_EQ(RollSoftCasualties(1, 1, 0, 200), c.lost) << c.tough << " " << int(c.experience);
        EXPECT_EQ(script.Errors(), "") << c.tough;
    }
}

// At a toughness of 1 a huge HE kill makes a blast strength whose thresholds run far past 32 bits
// before their caps: men who moved two hexes still fall at 900 in 1200 a roll.
TEST_F(SoftHitTest, TheBlastThresholdsHoldAtTheLowestToughness) {
    Squad(1, 1, 10, 10, 10, 0);
    gPref.PREF_INF_TOUGH1 = 1;
    int lost = 0;
    const int trials = 400;
    for (int i = 0; i < trials; ++i) {
        SeedTrial(uint32_t(11 + i));
        gUnit[1].hexesMoved = 2;
        lost += RollSoftCasualties(1, 1, 30000, 0);
    }
    // Ten men at 900 in 1200 give 7.5; the margin of 0.3 is a little over four standard errors for
    // 400 trials.
    EXPECT_NEAR(double(lost) / trials, 7.5, 0.3);
}

TEST_F(SoftHitTest, AToughnessOfZeroFromAFileDividesNothingByZero) {
    Squad(1, 1, 10, 10, 9, 60);
    gPref.PREF_INF_TOUGH1 = 0;
    for (uint32_t seed = 1; seed < 50; ++seed) {
        SeedTrial(seed);
        const int16_t c = RollSoftCasualties(1, 2, 12, 100);
        // The single direct hit is the first one and gets no saving roll, so at least one man
        // falls whatever the toughness; the upper bound is the whole squad.
        EXPECT_GE(c, 1);
        EXPECT_LE(c, 9);
    }
}

TEST_F(SoftHitTest, CoverAgainstTheWarheadSize) {
    Squad(1, 1, 10, 10, 9);
    Hex(10, 10).flags = kHexTrees;
    // Trees give 40 and size 8 takes 8 x 9 / 2 = 36, which leaves 4. Size 9 would take 45, so the
    // result stops at 0.
    EXPECT_EQ(SoftTargetCover(1, 8), 4);
    EXPECT_EQ(SoftTargetCover(1, 9), 0);
    gUnit[1].revealedByFire = 1;
    EXPECT_EQ(SoftTargetCover(1, 1), 19); // 40 halved after firing, less 1
    gUnit[1].revealedByFire = 0;
    gUnit[1].dugIn = 1;
    Hex(10, 10).flags = kHexTrench;
    EXPECT_EQ(SoftTargetCover(1, 13), 9); // 80 + 20 - 91
    gUnit[1].dugIn = 0;
    Hex(10, 10).flags = 0;
    EXPECT_EQ(SoftTargetCover(1, 1), 0);
    // The truck has to stand in the squad's own hex to count as cover: 40 less 1.
    PutUnit(2, 1, 26, 10, 10); // a truck of its side
    EXPECT_EQ(SoftTargetCover(1, 1), 39);
}

TEST_F(SoftHitTest, AStoneBuildingStopsSmallBlastsOnlyForMenWhoStayPut) {
    Squad(1, 1, 10, 10, 10, 0);
    Hex(10, 10).flags = kHexBuilding;
    int still = 0, moving = 0;
    for (uint32_t seed = 1; seed <= 2000; ++seed) {
        SeedTrial(seed);
        gUnit[1].hexesMoved = 0;
        // Both calls share one seed, the second drawing on from where the first stopped; only the
        // hexes moved differ between them.
        still += RollSoftCasualties(1, 1, 20, 0);
        gUnit[1].hexesMoved = 1;
        moving += RollSoftCasualties(1, 1, 20, 0);
    }
    EXPECT_EQ(still, 0);
    EXPECT_GT(moving, 0);
}

TEST_F(SoftHitTest, ArmourOnlyTakesSuppressionTwiceWithinTwoHexes) {
    RandomHookScope hook(&HighDraws);
    for (int16_t d : {2, 3}) {
        ResetFire();
        PutWeapon(1, 1, 1, 40, 6);
        UnitRecord& tank = PutUnit(1, 1, 13, 10, 10);
        // Steel on the side hull is what takes the tank out of the soft targets; without it the
        // men could be lost.
        tank.armour[kHitHullSideA][kAmmoAP] = 5;
        tank.morale = 95;
        Squad(2, 0, int16_t(10 + d), 10, 9);
        ResolveSoftTargetHit(1, 20, 1, 200, 2);
        // The same two direct hits give 10 at three hexes and double that at two, which pins the
        // limit as inclusive.
        EXPECT_EQ(int(gUnit[1].suppression), d <= 2 ? 20 : 10) << "distance " << d;
        EXPECT_EQ(int(gUnit[1].men), 5);
    }
}

TEST_F(SoftHitTest, NoHitsAndNoBlastMeanOneSuppressionAndNoLoss) {
    Squad(1, 1, 10, 10, 9);
    Squad(2, 0, 14, 10, 9);
    // With an HE kill of 0 there is no blast and with 0 hits no direct loss, so what remains is
    // the suppression of merely being shot at.
    ResolveSoftTargetHit(1, 0, 1, 0, 2);
    EXPECT_EQ(int(gUnit[1].men), 9);
    EXPECT_EQ(int(gUnit[1].suppression), 1);
}

TEST_F(SoftHitTest, ALastManLostDestroysTheUnitAndATruckStaysAsAWreck) {
    for (uint8_t cls : {uint8_t(68), uint8_t(26)}) {
        ResetFire();
        PutWeapon(1, 1, 1, 40, 6);
        UnitRecord& t = PutUnit(1, 1, cls, 10, 10);
        // With one man left the first loss is also the last, and the first direct hit has no
        // saving roll.
        t.men = 1;
        t.cost = 40;
        t.hexesMoved = 3;
        Squad(2, 0, 11, 10, 9);
        ResolveSoftTargetHit(1, 0, 3, 100, 2);
        EXPECT_EQ(int(gUnit[1].status), kStatusDestroyed) << "class " << int(cls);
        EXPECT_EQ(int(gUnit[1].men), 0);
        // A destroyed unit's damage becomes its full cost, here 40, not the number of men lost.
        EXPECT_EQ(int(gUnit[1].damage), 40);
        EXPECT_TRUE(WasPrinted("DESTROYED"));
        if (cls == 68) {
            EXPECT_EQ(int(gLoc[1].x), -1) << "the squad leaves the map";
            // Each unit has a wreck object at its own number above kObjWreckFirst; x = -1 means
            // that it is not on the map.
            EXPECT_EQ(int(gLoc[kObjWreckFirst + 1].x), -1);
        } else {
            EXPECT_EQ(int(gLoc[1].x), 10) << "the truck stays as its wreck";
            EXPECT_EQ(int(gLoc[kObjWreckFirst + 1].x), 10);
        }
    }
}

TEST_F(SoftHitTest, ACrewedUnitFallsToDirectHitsEightTimesTheWarheadInAHundred) {
    int lost = 0;
    const int trials = 4000;
    for (int i = 0; i < trials; ++i) {
        ResetFire();
        SeedTrial(uint32_t(100 + i));
        UnitRecord& gun = PutUnit(1, 1, 8, 10, 10); // a gun: crewed, category 3
        gun.men = 9;
        Squad(2, 0, 11, 10, 9);
        // Warhead 5 gives 8 x 5 = 40 in 100 for the one direct hit.
        ResolveSoftTargetHit(1, 0, 5, 100, 2);
        if (gUnit[1].status >= kStatusDestroyed) ++lost;
    }
    EXPECT_NEAR(double(lost) / trials, 0.40, 0.03);
}

TEST_F(SoftHitTest, ASniperSlipsAwayTwiceInThreeOrIsPinnedByAnotherSniper) {
    int kept = 0;
    const int trials = 3000;
    for (int i = 0; i < trials; ++i) {
        ResetFire();
        SeedTrial(uint32_t(300 + i));
        UnitRecord& s = PutUnit(1, 1, 45, 10, 10);
        s.men = 2;
        s.hexesMoved = 3;
        Squad(2, 0, 12, 10, 9);
        ResolveSoftTargetHit(1, 0, 1, 100, 2);
        if (gUnit[1].men == 2) ++kept;
    }
    EXPECT_NEAR(double(kept) / trials, 2.0 / 3, 0.03);
    // A sniper firer pins it instead, and its men are still hit.
    int hurt = 0;
    for (int i = 0; i < 300; ++i) {
        ResetFire();
        SeedTrial(uint32_t(900 + i));
        UnitRecord& s = PutUnit(1, 1, 45, 10, 10);
        s.men = 2;
        s.hexesMoved = 3;
        PutUnit(2, 0, 45, 12, 10);
        ResolveSoftTargetHit(1, 0, 1, 100, 2);
        if (gUnit[1].men < 2) ++hurt;
        EXPECT_GE(int(gUnit[1].suppression), 1);
    }
    // If the escape roll still applied, about 100 of the 300 would be hurt, so more than 250 shows
    // that a sniper firer takes it away.
    EXPECT_GT(hurt, 250);
}

TEST_F(SoftHitTest, CommandosInTheSameHexAddMeleeLosses) {
    gScenario.nation[0] = 5;
    int melee = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        ResetFire();
        SeedTrial(seed);
        // Set again after the reset, so that the firer's nation holds in each trial.
        gScenario.nation[0] = 5;
        Squad(1, 1, 10, 10, 9).hexesMoved = 3;
        PutUnit(2, 0, 83, 10, 10); // commandos
        ResolveSoftTargetHit(1, 0, 1, 100, 2);
        if (WasPrinted("casualties to")) ++melee;
    }
    EXPECT_GT(melee, 150) << "a melee specialist always adds one when a casualty is there to add to";
}

TEST_F(SoftHitTest, AUnitThatTakesCoverVanishesAndItsAttackersLoseTheirOrders) {
    // Hit the deck (the 4-in-5 roll at 5), breathe, and take cover (1 in 200 at 1).
    RandomHookScope hook([](RandomDraw kind, int32_t bound) -> int32_t {
        // The 5 passes the hit-the-deck roll and the 1 passes the take-cover roll. A bound of 0
        // has no number from 1 up to give, so it yields 0.
        if (kind == RandomDraw::OneTo) return bound == 5 ? 5 : (bound == 0 ? 0 : 1);
        return 0;
    });
    UnitRecord& s = Squad(1, 1, 10, 10, 9, 65);
    s.hexesMoved = 1;
    Squad(2, 0, 14, 10, 9).fireOrder = 1;
    // Unit 3 does not fire here but has the same target, so its order must go as well.
    Squad(3, 0, 15, 10, 9).fireOrder = 1;
    ResolveSoftTargetHit(1, 0, 1, 0, 2);
    EXPECT_TRUE(WasPrinted("hits the deck"));
    EXPECT_TRUE(WasPrinted("takes cover"));
    EXPECT_EQ(int(gLoc[1].hidden), 1);
    EXPECT_EQ(int(gUnit[2].fireOrder), kNoFireOrder);
    EXPECT_EQ(int(gUnit[3].fireOrder), kNoFireOrder);
    EXPECT_EQ(gStopFiring, 1);
}

TEST_F(SoftHitTest, AHitNobodyAimedIsResolvedAsFromAfar) {
    Squad(1, 1, 10, 10, 9);
    for (uint32_t seed = 1; seed < 100; ++seed) {
        SeedTrial(seed);
        // Nothing is reset in this loop: losses pile up over 99 hits, and a firer of -1 must not
        // be used to look up a unit.
        ResolveSoftTargetHit(1, 8, 2, 100, -1);
    }
    EXPECT_LT(int(gUnit[1].men), 9);
}

TEST_F(SoftHitTest, HexCasualtiesSpareTheLastManAndEverythingOnWheels) {
    for (uint32_t seed = 1; seed < 200; ++seed) {
        ResetFire();
        SeedTrial(seed);
        PutUnit(1, 1, 4, 10, 10).men = 3; // a machine-gun team
        PutUnit(2, 1, 13, 10, 10).men = 4;
        InflictHexCasualties(10, 10, 5);
        EXPECT_GE(int(gUnit[1].men), 1);
        // Each man lost adds one to the damage, so men and damage still make up the 3 it began
        // with. The limit of 5 exceeds the team, which tests that the last man is spared.
        EXPECT_EQ(int(gUnit[1].men) + int(gUnit[1].damage), 3);
        EXPECT_EQ(int(gUnit[1].hitsTaken), int(gUnit[1].damage));
        EXPECT_EQ(int(gUnit[2].men), 4);
    }
    PutUnit(3, 1, 68, 0, 10).men = 9;
    InflictHexCasualties(0, 10, 5);
    EXPECT_EQ(int(gUnit[3].men), 9) << "nothing on the map's outer ring";
}

} // namespace

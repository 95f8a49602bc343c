/*
 * Checks the assault rules on a small set-up of one infantry unit beside one vehicle. The kill
 * chance and courage are compared with exact numbers, while whole assaults are run over many
 * seeds, because their outcome depends on random draws. Results are read from the unit and map
 * tables and from the text printed on the bar, so each trial has to begin from a reset state.
 */
#include "game/combat/closeassault.h"

#include <gtest/gtest.h>

#include "game/combat/firefixture.h"

namespace {

using namespace firetest;

class CloseAssaultTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetFire();
        PutWeapon(1, 1, 1, 40, 6); // rifles
        PutWeapon(2, 2, 2, 35, 1); // an anti-tank rocket
        gWeaponTable[2].penetration[kAmmoHEAT] = 30;
    }
    // Clears the global hooks so that none left by one test reaches the next.
    void TearDown() override {
        gRandomHook = nullptr;
        gTextDrawHook = nullptr;
    }
    // The rocket goes in slot 1 because ReckonAssault does not look at slot 0, where the rifles
    // are.
    static UnitRecord& Infantry(int16_t i, int16_t x, int16_t y) {
        UnitRecord& a = PutUnit(i, 0, 68, x, y);
        a.men = 9;
        a.morale = 80;
        a.experience = 70;
        Arm(i, 0, 1, 20);
        Arm(i, 1, 2, 0, 0, 0, 2);
        return a;
    }
    // A tank: side armour s, a roof, a rear.
    static UnitRecord& Tank(int16_t i, int16_t x, int16_t y, uint8_t side = 8) {
        UnitRecord& t = PutUnit(i, 1, 13, x, y);
        t.men = 4;
        t.speed = 8;
        t.armour[kHitHullSideA][kAmmoAP] = side;
        t.armour[kHitHullSideA][kAmmoHEAT] = side;
        t.armour[kHitTop][kAmmoAP] = 2;
        // Both rear plates are above zero, so no draw for a rear opening is made and the courage
        // values are exact.
        t.armour[kHitHullRear][kAmmoAP] = 4;
        t.armour[kHitTurretRear][kAmmoAP] = 4;
        return t;
    }
};

TEST_F(CloseAssaultTest, KillChanceBounds) {
    // 7000 / 70 is 100, cut to 90 - 3 x 10 = 60.
    EXPECT_EQ(AssaultKillChance(7000, 10, false, false, 0), 60);
    // 5600 / 70 is 80, which stays under the cap of 90 for no armour.
    EXPECT_EQ(AssaultKillChance(70 * 80, 0, false, false, 0), 80);
    // Side armour 30 leaves nothing (90 - 90) before the floors.
    EXPECT_EQ(AssaultKillChance(700000, 30, false, false, 0), 5);
    EXPECT_EQ(AssaultKillChance(0, 30, true, false, 0), 20);
    EXPECT_EQ(AssaultKillChance(0, 30, false, true, 0), 17);
    EXPECT_EQ(AssaultKillChance(0, 30, false, false, 1), 17);
}

TEST_F(CloseAssaultTest, CourageAgainstTheVehicle) {
    Infantry(1, 10, 10);
    Tank(2, 11, 10);
    // (80 + 70) / 2 = 75, x 1.2 with an able anti-tank weapon: 89 (1.2 lies just below 1.2).
    EXPECT_EQ(ReckonAssault(1, 2, 1).courage, 89);
    // A fortification is always faced.
    gUnit[2].unitClass = kClassFortifications;
    EXPECT_EQ(ReckonAssault(1, 2, 1).courage, 999);
    gUnit[2].unitClass = 13;
    // A Japanese unit never has less than 95.
    gUnit[1].nation = 5;
    gUnit[1].suppression = 60;
    // Suppression 60 takes 30 off the base of 75, which leaves the score far below 95 until the
    // floor lifts it.
    EXPECT_EQ(ReckonAssault(1, 2, 1).courage, 95);
    gUnit[1].nation = 0;
    // Badly shaken men have no courage left; it does not wrap round to a huge value.
    gUnit[1].morale = 0;
    gUnit[1].experience = 0;
    gUnit[1].suppression = 99;
    // The sum is 0 - 49, raised to 0 before the factors are applied.
    EXPECT_EQ(ReckonAssault(1, 2, 1).courage, 0);
}

TEST_F(CloseAssaultTest, AnOpenToppedVehicleIsEasierToFace) {
    Infantry(1, 10, 10);
    Tank(2, 11, 10, 10).armour[kHitTop][kAmmoAP] = 0;
    const AssaultOdds o = ReckonAssault(1, 2, 1);
    EXPECT_TRUE(o.open);
    EXPECT_EQ(o.armour, 8); // 10 x 0.8
    // 75 + 10 = 85, x 1.1 (open) = 93, x 1.2 = 111.
    EXPECT_EQ(o.courage, 111);
}

TEST_F(CloseAssaultTest, AVehicleWithoutSideArmourIsFiredAtInstead) {
    Infantry(1, 10, 10);
    // Both side values must be 0 here: AP alone stops the assault, but HEAT would still be taken
    // as the armour.
    Tank(2, 11, 10, 0).armour[kHitHullSideA][kAmmoHEAT] = 0;
    gUnit[1].fireOrder = 2;
    // Earlier nerve tests are random, so many seeds are tried to reach the armour check by
    // different paths.
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        SeedTrial(seed);
        gUnit[1].shots[0] = 0;
        // Passing 1 means the refused assault returns without calling FireWeapon.
        CloseAssault(1, 2, 1);
        EXPECT_FALSE(WasPrinted("ASSAULTING"));
    }
    EXPECT_EQ(int(gUnit[2].status), kStatusReady);
}

TEST_F(CloseAssaultTest, CarriedChargesAreBlownOnTheVehiclesHex) {
    PutWeapon(5, 25, 6, 30, 1).kill[kAmmoHE] = 20;
    UnitRecord& a = Infantry(1, 10, 10);
    // A single HE round in an undamaged slot is enough to set off the charges, ahead of all nerve
    // tests.
    Arm(1, 2, 5, 1);
    Tank(2, 11, 10);
    CloseAssault(1, 2, 0);
    EXPECT_EQ(int(a.status), kStatusDestroyed);
    EXPECT_EQ(int(gLoc[1].x), -1);
    EXPECT_FALSE(WasPrinted("ASSAULTING"));
}

TEST_F(CloseAssaultTest, AVehicleThatCannotMoveIsDestroyedInTheSecondBand) {
    int destroyed = 0, immobilised = 0, failed = 0;
    const int trials = 3000;
    for (int i = 0; i < trials; ++i) {
        // An assault alters both units and the weapon table is filled again after the reset, so no
        // trial inherits damage or suppression.
        ResetFire();
        SeedTrial(uint32_t(i));
        PutWeapon(1, 1, 1, 40, 6);
        PutWeapon(2, 2, 2, 35, 1).penetration[kAmmoHEAT] = 30;
        Infantry(1, 10, 10);
        UnitRecord& t = Tank(2, 11, 10);
        // Odd trials get a vehicle with no speed, even ones a vehicle that can move.
        t.speed = uint8_t(i % 2 ? 0 : 8);
        CloseAssault(1, 2, 1);
        // Trials called off before the final roll fall into none of the three counts, so these
        // need not add up to 3000.
        if (t.status == kStatusDestroyed)
            ++destroyed;
        else if (WasPrinted("IMMOBILISED")) {
            ++immobilised;
            EXPECT_EQ(i % 2, 0) << "only a vehicle that could move is immobilised";
        } else if (WasPrinted("Assault Fails"))
            ++failed;
    }
    EXPECT_GT(destroyed, 0);
    EXPECT_GT(immobilised, 0);
    EXPECT_GT(failed, 0);
}

TEST_F(CloseAssaultTest, ImmobilisationPinsTheVehicleAndStopsIt) {
    for (int i = 0; i < 400; ++i) {
        ResetFire();
        SeedTrial(uint32_t(i));
        PutWeapon(1, 1, 1, 40, 6);
        PutWeapon(2, 2, 2, 35, 1).penetration[kAmmoHEAT] = 30;
        Infantry(1, 10, 10);
        UnitRecord& t = Tank(2, 11, 10);
        CloseAssault(1, 2, 1);
        // Skips seeds with another outcome; the first immobilisation is checked and ends the test.
        if (!WasPrinted("IMMOBILISED >>>>>")) continue;
        EXPECT_EQ(int(t.speed), 0);
        EXPECT_EQ(int(t.swimSpeed), 0);
        // The marker for a unit sits at its own index counted from kObjWreckFirst.
        EXPECT_EQ(int(gLoc[kObjWreckFirst + 2].shape0), 1483);
        EXPECT_GE(int(t.damage), 1);
        return;
    }
    FAIL() << "no assault immobilised its target";
}

TEST_F(CloseAssaultTest, AircraftAndSpentAssaultersAreLeftAlone) {
    Infantry(1, 10, 10);
    // Class 53 is in the set that cannot be assaulted.
    PutUnit(2, 1, 53, 11, 10).men = 2; // a helicopter
    CloseAssault(1, 2, 1);
    Tank(3, 11, 11);
    // Six is the first value over the limit of 5.
    gUnit[1].shots[0] = 6;
    CloseAssault(1, 3, 1);
    EXPECT_FALSE(WasPrinted("ASSAULTING"));
    // Suppression still at 0 shows that both calls returned before the nerve tests.
    EXPECT_EQ(int(gUnit[1].suppression), 0);
}

} // namespace

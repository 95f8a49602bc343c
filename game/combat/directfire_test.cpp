/*
 * Each test builds a tiny battle in the global unit, weapon and location tables, calls the direct
 * fire routines and reads the outcome back from those tables and from the texts printed on the
 * way. ResetFire clears this shared state before each test and installs the hook that feeds
 * WasPrinted. Where chance matters, the draws are scripted or hooked, many seeds are tried, or a
 * call is repeated until it takes effect.
 */
#include "game/combat/directfire.h"

#include <gtest/gtest.h>

#include "game/combat/fireorder.h"
#include "game/combat/firefixture.h"
#include "testkit/scripted_random.h"

namespace {

using namespace firetest;
using testkit::ScriptedRandom;

class DirectFireTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetFire(); }
    void TearDown() override {
        gRandomHook = nullptr;
        gTextDrawHook = nullptr;
    }
    // Fills every location alike, so a result does not hang on where the shot strikes. HE, AP and
    // sabot meet the one figure ap, HEAT its own.
    static UnitRecord& Armoured(int16_t i, int16_t side, int16_t x, int16_t y, uint8_t ap, uint8_t heat) {
        UnitRecord& t = PutUnit(i, side, 13, x, y);
        for (auto& loc : t.armour) {
            loc[kAmmoHE] = ap;
            loc[kAmmoAP] = loc[kAmmoSabot] = ap;
            loc[kAmmoHEAT] = heat;
        }
        return t;
    }
};

TEST_F(DirectFireTest, AmmunitionForAHexOrASoftTargetTakesNoDraws) {
    PutWeapon(1, 6, 4, 50, 40);
    PutUnit(0, 0, 13, 10, 10);
    Arm(0, 0, 1, 5, 5);
    // An empty script has no draw to give, so Errors() stays empty only if none of the choices
    // below drew at random.
    ScriptedRandom none({});
    EXPECT_EQ(ChooseAmmoKind(0, 0, 1004, nullptr, -1), kAmmoHE);
    PutUnit(1, 1, 68, 14, 10);
    EXPECT_EQ(ChooseAmmoKind(0, 0, 1, nullptr, -1), kAmmoHE);
    Arm(0, 0, 1, 0, 5);
    EXPECT_EQ(ChooseAmmoKind(0, 0, 1004, nullptr, -1), kNoAmmoKind);
    EXPECT_EQ(none.Errors(), "");
}

TEST_F(DirectFireTest, ArmourIsMetWithTheRoundThatScoresBest) {
    WeaponRecord& w = PutWeapon(1, 7, 5, 60, 40);
    w.penetration[kAmmoAP] = 20;
    w.penetration[kAmmoSabot] = 40;
    w.sabotRange = 40;
    PutUnit(0, 0, 13, 10, 10);
    Arm(0, 0, 1, 0, 5, 5);
    // Against armour 30 sabot scores 40 x 100 / 31 = 129 and AP, by the same sum, 64, so sabot
    // wins and gets through.
    Armoured(1, 1, 11, 10, 30, 30);
    int16_t through = 0;
    EXPECT_EQ(ChooseAmmoKind(0, 0, 1, &through, 0), kAmmoSabot);
    EXPECT_EQ(through, 1) << "40 x 100 / 31 is above 99";
    // At armour 60 sabot still scores best, but with only 40 x 100 / 61 = 65, so the flag left at
    // 1 must be written back to 0.
    Armoured(1, 1, 11, 10, 60, 60);
    EXPECT_EQ(ChooseAmmoKind(0, 0, 1, &through, 0), kAmmoSabot);
    EXPECT_EQ(through, 0);
    // A soft infantry target without HE in the slot: HEAT from the first slot.
    WeaponRecord& rocket = PutWeapon(2, 2, 2, 40, 4);
    rocket.kill[kAmmoHE] = 6;
    rocket.penetration[kAmmoHEAT] = 30;
    Arm(0, 0, 2, 0, 0, 0, 6);
    PutUnit(2, 1, 68, 12, 10);
    EXPECT_EQ(ChooseAmmoKind(0, 0, 2, nullptr, -1), kAmmoHEAT);
    // A surface-to-air missile without a HEAT charge has nothing for a ground target, not even HE
    // rounds for a soft one: it holds its fire at the squad.
    PutWeapon(3, 12, 2, 70, 100);
    Arm(0, 1, 3, 4);
    EXPECT_EQ(ChooseAmmoKind(0, 1, 1, nullptr, -1), kNoAmmoKind);
    EXPECT_EQ(ChooseAmmoKind(0, 1, 2, nullptr, -1), kNoAmmoKind);
    FireGun(0, 1, 2);
    EXPECT_EQ(gUnit[0].ammo[1][kAmmoHE], 4);
    EXPECT_EQ(gUnit[0].shots[1], 0);
    // With a HEAT charge it meets the squad with HE like any gun.
    gWeaponTable[3].penetration[kAmmoHEAT] = 10;
    EXPECT_EQ(ChooseAmmoKind(0, 1, 2, nullptr, -1), kAmmoHE);
}

// Light armour: HEAT scores well, but before the 1970s a gun's AP shot is kept.
TEST_F(DirectFireTest, OldGunsKeepTheirAPShotAgainstLightArmour) {
    WeaponRecord& w = PutWeapon(1, 6, 4, 50, 40);
    w.penetration[kAmmoAP] = 20;
    w.penetration[kAmmoHEAT] = 8;
    PutUnit(0, 0, 13, 10, 10);
    Arm(0, 0, 1, 0, 5, 0, 5);
    Armoured(1, 1, 11, 10, 4, 4);
    // Both years are tried under 49 seeds, so the choice must follow the year and not a lucky
    // draw.
    for (uint32_t seed = 1; seed < 50; ++seed) {
        SeedTrial(seed);
        gScenario.year = 60;
        EXPECT_EQ(ChooseAmmoKind(0, 0, 1, nullptr, 0), kAmmoAP);
        gScenario.year = 90;
        EXPECT_EQ(ChooseAmmoKind(0, 0, 1, nullptr, 0), kAmmoHEAT);
    }
}

// Adds an aircraft with a bomb slot. The base SetUp runs first, as its reset would clear a weapon
// put in earlier.
class BombingTest : public DirectFireTest {
  protected:
    void SetUp() override {
        DirectFireTest::SetUp();
        WeaponRecord& bombs = PutWeapon(1, 11, 6, 30, 0);
        bombs.kill[kAmmoHE] = 22;
    }
    static UnitRecord& Fighter(int16_t x, int16_t y) {
        UnitRecord& a = PutUnit(0, 0, 44, x, y);
        Arm(0, 0, 1, 4, 4);
        gLoc[0].direction0 = 0; // heading east
        return a;
    }
};

// The aircraft starts in the target's own hex and moves one step along its heading, x 20 to 21,
// while its order changes from unit 1 to the hex value 1004.
TEST_F(BombingTest, AFighterBomberFliesOnToTheTargetAndAttacksItsHex) {
    Fighter(20, 20);
    PutUnit(1, 1, 68, 20, 20).men = 9;
    FireGun(0, 0, 1);
    EXPECT_EQ(int(gLoc[0].x), 21);
    EXPECT_EQ(int(gUnit[0].fireOrder), 1004);
    EXPECT_EQ(gUnitFired, 1);
    EXPECT_TRUE(WasPrinted("BOMBING"));
}

// From gMaxX - 1 the same step east would give gMaxX, so the aircraft must stay put; its order
// still changes to the hex.
TEST_F(BombingTest, TheBombingPassNeverLeavesTheMap) {
    Fighter(int16_t(gMaxX - 1), 20);
    PutUnit(1, 1, 68, int16_t(gMaxX - 1), 20).men = 9;
    FireGun(0, 0, 1);
    EXPECT_EQ(int(gLoc[0].x), int(gMaxX - 1));
    EXPECT_EQ(int(gUnit[0].fireOrder), 1004);
}

TEST_F(DirectFireTest, AnAntiRadiationHitDestroysTheRadarAndNothingElse) {
    // Draws at their lowest let rolls under a threshold succeed, which makes the shot hit.
    RandomHookScope hook(&LowDraws);
    WeaponRecord& arm = PutWeapon(1, 16, 3, 70, 40);
    arm.kill[kAmmoHE] = 12;
    PutUnit(0, 0, 13, 10, 10).ewValue = 3;
    Arm(0, 0, 1, 2);
    UnitRecord& radar = PutUnit(1, 1, 16, 14, 10);
    radar.fireControl = 120;
    radar.men = 4;
    FireGun(0, 0, 1);
    EXPECT_EQ(int(radar.fireControl), 0);
    EXPECT_EQ(int(radar.men), 4);
    EXPECT_NE(int(radar.status), kStatusDestroyed);
}

TEST_F(DirectFireTest, BadCallsShowBadTarget) {
    FireGun(0, 0, 1200);
    EXPECT_TRUE(WasPrinted("BAD TARGET"));
    // Without this the first message would satisfy the second check as well.
    Printed().clear();
    PutUnit(0, 0, 13, 10, 10);
    PutUnit(1, 1, 68, 14, 10).reinforceTurn = 4;
    PutWeapon(1, 6, 4, 50, 40);
    Arm(0, 0, 1, 5);
    FireGun(0, 0, 1);
    EXPECT_TRUE(WasPrinted("BAD TARGET"));
}

TEST_F(DirectFireTest, AnAircraftDamagedToItsThresholdIsShotDown) {
    PutWeapon(1, 12, 4, 70, 100).kill[kAmmoHE] = 20;
    UnitRecord& f = PutUnit(0, 0, 22, 10, 10);
    Arm(0, 0, 1, 4);
    UnitRecord& jet = PutUnit(1, 1, 44, 14, 10);
    jet.armour[kHitHullFront][kAmmoHE] = 3;
    // Hits repeat until the damage reaches the 3 stored as HE armour at the hull front; the cap of
    // 20 makes hits that do nothing fail the assertion instead of looping forever.
    for (int i = 0; i < 20 && jet.damage < 3; ++i)
        DamageAircraft(1, 1, 0, 0, kAmmoHE);
    ASSERT_GE(int(jet.damage), 3);
    EXPECT_TRUE(WasPrinted("damaged ("));
    f.fireOrder = 1;
    EXPECT_EQ(FireWeapon(0, -1), kFireBadFirer);
}

TEST_F(DirectFireTest, EvasiveActionLeavesTheUnitReadyAndCostsMoves) {
    UnitRecord& u = PutUnit(1, 0, 13, 10, 10);
    u.suppression = 30;
    u.status = kStatusPinned;
    u.movesUsed = 2;
    gPref.PREF_ANIMATION = 0;
    TakeEvasiveAction(1);
    EXPECT_EQ(int(u.suppression), 2); // set to 1, then 1 more
    EXPECT_EQ(int(u.status), kStatusReady);
    EXPECT_EQ(int(u.movesUsed), 5);
    EXPECT_EQ(gPref.PREF_ANIMATION, 0);
    EXPECT_EQ(gEvading, 0);
    EXPECT_TRUE(WasPrinted("TAKES EVASIVE ACTION !!!"));
    // A fixed-wing aircraft, or anything while a missile is in flight, does not evade.
    UnitRecord& jet = PutUnit(2, 0, 44, 12, 10);
    // A run would have brought 30 down to 2, so an unchanged 30 shows that the call was refused.
    jet.suppression = 30;
    TakeEvasiveAction(2);
    EXPECT_EQ(int(jet.suppression), 30);
    gMissileInFlight = 1;
    u.suppression = 30;
    TakeEvasiveAction(1);
    EXPECT_EQ(int(u.suppression), 30);
    gMissileInFlight = 0;
}

} // namespace

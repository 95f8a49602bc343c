#include "game/combat/shots.h"

#include <gtest/gtest.h>

#include "game/combat/combatfixture.h"
#include "game/combat/hitchance.h"
#include "testkit/scripted_random.h"

namespace {

using testkit::Below;
using testkit::ScriptedRandom;

class ShotBookkeepingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetCombat();
        PutWeapon(1, 6, 3, 10, 30);        // a medium gun, warhead 3
        PutWeapon(2, 4, 1, 10, 10);        // an anti-aircraft machine gun, warhead 1
        PutWeapon(3, 13, 3, 20, 40);       // an ATGM
        PutWeapon(4, 5, 2, 10, 20);        // a light gun, warhead 2
        PutWeapon(5, 15, 2, 10, 20);       // minelets
        PutWeapon(6, 1, 1, 10, 5);         // rifles
        UnitRecord& u = PutUnit(0, 0, 13); // a medium tank
        u.rateOfFire = 12;
        u.experience = 100;
        Arm(0, 0, 1, 10);
    }
    UnitRecord& u = gUnit[0];
};

// Rate of fire 12, warhead 3, experience 100: 12 / 3 = 4, + 4 = 8, above 6: 6 + 1 = 7.
TEST_F(ShotBookkeepingTest, RateOfFireByWarheadAndExperience) {
    EXPECT_EQ(ShotsAvailable(0, 0, 0), 7);
    u.experience = 150;
    EXPECT_EQ(ShotsAvailable(0, 0, 0), 9);
    u.experience = 0;
    EXPECT_EQ(ShotsAvailable(0, 0, 0), 4);
    u.rateOfFire = 3;
    EXPECT_EQ(ShotsAvailable(0, 0, 0), 2) << "at least 2 before the cuts";
    u.rateOfFire = 6; // 6 / 3 + 4 = 6 exactly: no experience bonus
    u.experience = 100;
    EXPECT_EQ(ShotsAvailable(0, 0, 0), 6);
}

TEST_F(ShotBookkeepingTest, SlotsThatCannotFire) {
    EXPECT_EQ(ShotsAvailable(0, 4, 0), 0);
    EXPECT_EQ(ShotsAvailable(1000, 0, 0), 0);
    EXPECT_EQ(ShotsAvailable(0, 1, 0), 0) << "empty slot";
    for (uint8_t p : {1, 2, 4, 5}) {
        u.landingPending = p;
        EXPECT_EQ(ShotsAvailable(0, 0, 0), 0) << "parachute state " << int(p);
    }
    u.landingPending = 3;
    EXPECT_EQ(ShotsAvailable(0, 0, 0), 7) << "state 3 does not block";
    u.landingPending = 0;
    u.slotHit[0] = 1;
    EXPECT_EQ(ShotsAvailable(0, 0, 0), 0);
    u.slotHit[0] = 0;
    u.status = kStatusRetreating;
    EXPECT_EQ(ShotsAvailable(0, 0, 0), 0);
    u.status = kStatusReady;
    // Without rounds the slot still fires while the unit carries smoke.
    u.ammo[0][kAmmoHE] = 0;
    EXPECT_EQ(ShotsAvailable(0, 0, 0), 0);
    u.smokeAmmo = 2;
    EXPECT_EQ(ShotsAvailable(0, 0, 0), 7);
    // Pinned: no shots from an anti-aircraft weapon of warhead 0 or 1.
    Arm(0, 1, 2, 10);
    u.status = kStatusPinned;
    EXPECT_EQ(ShotsAvailable(0, 1, 0), 0);
    EXPECT_GT(ShotsAvailable(0, 0, 0), 0);
}

TEST_F(ShotBookkeepingTest, CutsForSuppressionDamageAndSignature) {
    u.suppression = 10;
    EXPECT_EQ(ShotsAvailable(0, 0, 0), 5);
    u.suppression = 0;
    u.men = 5;
    u.damage = 2;
    EXPECT_EQ(ShotsAvailable(0, 0, 0), 6) << "7 - 2 x 0.5";
    u.damage = 5;
    EXPECT_EQ(ShotsAvailable(0, 0, 0), 2) << "7 - 2.5 - 2 = 2.5";
    u.damage = 40;
    EXPECT_EQ(ShotsAvailable(0, 0, 0), 1) << "at least 1 after damage";
    u.damage = 0;
    u.fireSignature = 3;
    EXPECT_EQ(ShotsAvailable(0, 0, 0), 4) << "each open fire call this turn costs every slot a shot";
    u.fireSignature = 9;
    EXPECT_EQ(ShotsAvailable(0, 0, 0), 0);
}

TEST_F(ShotBookkeepingTest, BombardmentRates) {
    PutUnit(1, 0, 5).rateOfFire = 6; // a mortar: 6 / 2 = 3
    gUnit[1].experience = 0;
    Arm(1, 0, 4, 10);
    EXPECT_EQ(ShotsAvailable(1, 0, 0), 3);
    gUnit[1].fireOrder = 1001;
    EXPECT_EQ(ShotsAvailable(1, 0, 0), 4) << "3 x 1.5, truncated at the end";
    gUnit[1].fireExposure = 1;
    EXPECT_EQ(ShotsAvailable(1, 0, 0), 3) << "not once firing has used movement";
    gUnit[1].fireExposure = 0;
    gUnit[1].unitClass = 31; // a rocket launcher
    EXPECT_EQ(ShotsAvailable(1, 0, 0), 9);
    gUnit[1].unitClass = 9; // a field gun
    EXPECT_EQ(ShotsAvailable(1, 0, 0), 4);
}

// Movement made this turn takes a share of the rate: r0 x (points moved / speed) x 1/2, or 1/3
// with a stabiliser; the share of points moved is a fraction, not a whole-number quotient.
TEST_F(ShotBookkeepingTest, MovementCut) {
    u.rateOfFire = 10; // 10 / 3 = 3.33
    u.experience = 0;
    u.speed = 10;
    u.movesUsed = 5;
    EXPECT_EQ(ShotsAvailable(0, 0, 0), 2) << "3.33 - 3.33 x 0.5 x 0.5 = 2.5";
    EXPECT_EQ(ShotsAvailable(0, 0, 1), 3) << "3.33 without the cut";
    u.movesUsed = 10;
    EXPECT_EQ(ShotsAvailable(0, 0, 0), 1) << "3.33 - 1.67";
    u.stabiliser = 1;
    EXPECT_EQ(ShotsAvailable(0, 0, 0), 2) << "3.33 - 1.11";
    u.fireExposure = 10;
    EXPECT_EQ(ShotsAvailable(0, 0, 0), 3) << "points used by firing do not count as movement";
    u.fireExposure = 0;
    gPref.PREF_MOVE_SHOOT = 0;
    EXPECT_EQ(ShotsAvailable(0, 0, 0), 3);
    gPref.PREF_MOVE_SHOOT = 1;
    u.unitClass = 44; // a fixed-wing aircraft loses nothing for moving
    EXPECT_EQ(ShotsAvailable(0, 0, 0), 3);
}

TEST_F(ShotBookkeepingTest, GuidedWeaponsAfterMoving) {
    u.rateOfFire = 12;
    Arm(0, 1, 3, 0, 0, 0, 6);
    EXPECT_EQ(ShotsAvailable(0, 1, 0), 2) << "at most 2 missiles";
    u.stabiliser = 4;
    u.hexesMoved = 3;
    EXPECT_EQ(ShotsAvailable(0, 1, 0), 0) << "2, - 1 for moving, - 1 as 3 > 4 / 2";
    u.stabiliser = 8;
    EXPECT_EQ(ShotsAvailable(0, 1, 0), 1);
    u.hexesMoved = 4;
    EXPECT_EQ(ShotsAvailable(0, 1, 0), 0) << "and - 1 beyond 3 hexes";
    // A team on foot that has moved has no missile shots at all.
    UnitRecord& team = PutUnit(2, 0, 206);
    team.rateOfFire = 4;
    team.stabiliser = 9;
    Arm(2, 0, 3, 0, 0, 0, 4);
    EXPECT_EQ(ShotsAvailable(2, 0, 0), 2);
    team.hexesMoved = 1;
    EXPECT_EQ(ShotsAvailable(2, 0, 0), 0);
    // With move and shoot, a team that dismounted this turn fires no missiles.
    team.hexesMoved = 0;
    team.unloadedThisTurn = 1;
    EXPECT_EQ(ShotsAvailable(2, 0, 0), 0);
}

TEST_F(ShotBookkeepingTest, CrewServedWeaponsAfterDismountingAndMinelets) {
    UnitRecord& mg = PutUnit(3, 0, 4);
    mg.rateOfFire = 8;
    Arm(3, 0, 4, 10);
    Arm(3, 1, 6, 10);
    mg.unloadedThisTurn = 1;
    EXPECT_EQ(ShotsAvailable(3, 0, 0), 0);
    EXPECT_GT(ShotsAvailable(3, 1, 0), 0) << "its rifles still fire";
    gPref.PREF_MOVE_SHOOT = 0;
    EXPECT_GT(ShotsAvailable(3, 0, 0), 0);
    Arm(0, 2, 5, 10);
    EXPECT_EQ(ShotsAvailable(0, 2, 0), 1) << "minelets: one shot";
    u.unitClass = 31;
    EXPECT_EQ(ShotsAvailable(0, 2, 0), 7) << "a minelet launcher keeps its rate";
}

TEST_F(ShotBookkeepingTest, AmmunitionCountsAndSpending) {
    Arm(0, 1, 1, 3, 4, 5, 6);
    EXPECT_EQ(AmmoInSlot(0, 1, kAmmoSabot), 5);
    EXPECT_EQ(AmmoInSlot(0, 1, -1), 18);
    EXPECT_EQ(AmmoInSlot(0, 1, 4), 0);
    SpendAmmo(0, 1, kAmmoHEAT);
    EXPECT_EQ(u.ammo[1][kAmmoHEAT], 5);
    u.ammo[1][kAmmoAP] = 0;
    SpendAmmo(0, 1, kAmmoAP);
    EXPECT_EQ(u.ammo[1][kAmmoAP], 0) << "no count below 0";
    gPref.PREF_AMMO = 0;
    SpendAmmo(0, 1, kAmmoHE);
    EXPECT_EQ(u.ammo[1][kAmmoHE], 3) << "unlimited ammunition";
    gPref.PREF_AMMO = 1;
    SpendAmmo(0, 4, kAmmoHE);
    SpendAmmo(5, 1, kAmmoHE); // beyond the unit count
    EXPECT_EQ(u.ammo[1][kAmmoHE], 3);
}

TEST_F(ShotBookkeepingTest, RecordShotsFiredAndTheSignature) {
    gPref.PREF_MOVE_SHOOT = 0;
    RecordShotsFired(0, 0, 2, 1);
    EXPECT_EQ(u.shots[0], 2);
    EXPECT_EQ(u.fireSignature, 2);
    EXPECT_EQ(u.revealedByFire, 1);
    gUnitFired = 1; // later shots of the same fire call
    RecordShotsFired(0, 0, 1, 1);
    EXPECT_EQ(u.shots[0], 3);
    EXPECT_EQ(u.fireSignature, 2);
    RecordShotsFired(0, kAllSlots, 1, 1);
    EXPECT_EQ(u.shots[0], 4);
    EXPECT_EQ(u.shots[3], 1);
    EXPECT_EQ(u.fireSignature, 2);
    u.revealedByFire = 0;
    gUnitFired = 0;
    RecordShotsFired(0, 1, 1, 0);
    EXPECT_EQ(u.revealedByFire, 0) << "hidden fire reveals nothing";
    EXPECT_EQ(u.fireSignature, 2);
    u.shots[2] = 255;
    RecordShotsFired(0, 2, 2, 0);
    EXPECT_EQ(u.shots[2], 1) << "byte counts wrap";
}

TEST_F(ShotBookkeepingTest, FiringChargesMovement) {
    struct Case {
        uint8_t speed, charged, used;
        uint8_t wantCharged, wantUsed;
    } cases[] = {
        {0, 0, 0, 1, 1},
        {3, 0, 0, 1, 1},
        {3, 1, 2, 2, 3},
        {3, 2, 2, 2, 2},
        {6, 2, 4, 3, 5},
        {6, 3, 4, 3, 4},
        // Speed 10, rate 7: 10 x 0.5 / 7 + 0.5 = 1.21 a step.
        {10, 0, 0, 1, 1},
        {10, 4, 6, 5, 7},
        {10, 5, 6, 5, 6},
    };
    for (const Case& c : cases) {
        u.speed = c.speed;
        u.fireExposure = c.charged;
        u.movesUsed = c.used;
        ChargeFiringMovement(0, 0);
        EXPECT_EQ(u.fireExposure, c.wantCharged) << "speed " << int(c.speed);
        EXPECT_EQ(u.movesUsed, c.wantUsed) << "speed " << int(c.speed);
    }
    // Nothing without the preference, for the exempt classes, or on water.
    u.speed = 3;
    u.fireExposure = u.movesUsed = 0;
    gPref.PREF_MOVE_SHOOT = 0;
    ChargeFiringMovement(0, 0);
    gPref.PREF_MOVE_SHOOT = 1;
    Hex(20, 20).flags = kHexWater;
    ChargeFiringMovement(0, 0);
    Hex(20, 20).flags = 0;
    u.unitClass = 10;
    ChargeFiringMovement(0, 0);
    EXPECT_EQ(u.fireExposure, 0);
    EXPECT_EQ(u.movesUsed, 0);
    // The first open shot of a call charges through RecordShotsFired.
    u.unitClass = 13;
    RecordShotsFired(0, 0, 1, 1);
    EXPECT_EQ(u.fireExposure, 1);
}

// The medium gun of the truck test (worked out in the hit chance tests): 15 % as a preview at 10
// hexes; a worse gun in another slot, and better ones that are knocked out or inactive, change
// nothing.
TEST_F(ShotBookkeepingTest, BestHitChanceOverTheUsableSlots) {
    PutWeapon(7, 6, 2, 10, 40);
    PutWeapon(8, 6, 2, 5, 40);
    PutWeapon(9, 6, 2, 30, 40);
    PutUnit(0, 0, 13, 20, 20);
    PutUnit(1, 1, 26, 30, 20).size = 2;
    gUnit[0].fireOrder = 1;
    Arm(0, 0, 8, 10);
    Arm(0, 1, 7, 10);
    Arm(0, 2, 9, 10);
    Arm(0, 3, 9, 10);
    gUnit[0].slotHit[2] = 1;
    gUnit[0].weaponActive[3] = 0;
    gHitChancePreview = 1;
    EXPECT_EQ(BestHitChance(0, 1), 15);
    EXPECT_EQ(BestHitChance(0, 2), 0) << "no target beyond the unit count";
    gUnit[0].ammo[1][kAmmoHE] = 0;
    gUnit[0].ammo[0][kAmmoHE] = 0;
    EXPECT_EQ(BestHitChance(0, 1), 0) << "no slot suits a soft target without HE";
}

TEST_F(ShotBookkeepingTest, WreckMarkers) {
    {
        ScriptedRandom random({Below(3, 2), Below(3, 0)});
        PlaceUnitMarker(0, kWreckShape, 3);
        EXPECT_EQ(random.Errors(), "");
    }
    const MapObjectRecord& m = gLoc[kObjWreckFirst + 0];
    EXPECT_EQ(int(m.x), 20);
    EXPECT_EQ(int(m.y), 20);
    EXPECT_EQ(int(m.shape0), 1469);
    EXPECT_EQ(int(m.shape1), 1467);
    EXPECT_EQ(int(m.direction0), 5);
    EXPECT_EQ(int(m.direction1), 5);
    EXPECT_EQ(m.hidden, 0);
    EXPECT_EQ(int(m.owner), 2);
    EXPECT_EQ(Hex(20, 20).smoke, kSmokeWreck) << "a wreck burns";
    // A damaged vehicle's marker: no burning; on the map edge no burning for a wreck either.
    PutUnit(1, 0, 13, 25, 20);
    {
        ScriptedRandom random({Below(0, 0), Below(0, 0)});
        PlaceUnitMarker(1, kDamagedShape, 0);
        EXPECT_EQ(random.Errors(), "");
    }
    EXPECT_EQ(int(gLoc[kObjWreckFirst + 1].shape0), kDamagedShape);
    EXPECT_EQ(Hex(25, 20).smoke, 0);
    PutUnit(2, 0, 13, 0, 20);
    PlaceUnitMarker(2, kWreckShape, 3);
    EXPECT_EQ(Hex(0, 20).smoke, 0);
    // On open water a wreck sinks; over a bridge it stays.
    PutUnit(3, 0, 13, 30, 20);
    Hex(30, 20).flags = kHexWater;
    PlaceUnitMarker(3, kWreckShape, 3);
    EXPECT_EQ(int(gLoc[3].x), -1) << "the wreck went down";
    EXPECT_EQ(int(gLoc[kObjWreckFirst + 3].x), -1) << "no marker";
    PutUnit(4, 0, 13, 31, 20);
    Hex(31, 20).flags = kHexWater | kHexStoneBridge;
    PlaceUnitMarker(4, kWreckShape, 3);
    EXPECT_EQ(int(gLoc[4].x), 31);
    EXPECT_EQ(int(gLoc[kObjWreckFirst + 4].x), 31);
}

} // namespace

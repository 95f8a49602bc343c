/*
 * Checks the destruction of units and the explosions that go with it, on a battle that ResetFire
 * rebuilds for each case. The tests place units, call DestroyUnit, ExplodeAmmunitionAt or one of
 * the charge functions, and read the records, hex smoke and printed text afterwards. Where chance
 * decides, they run over many seeds: what must hold is checked on each seed, and what is only
 * likely is counted over the run. ChargeTest builds on DestroyTest and adds a unit with two loaded
 * charges and an enemy to credit.
 */
#include "game/combat/destroy.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/combat/firefixture.h"
#include "game/forces/transport.h"

namespace {

using namespace firetest;

class DestroyTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetFire(); }
    // The hooks are global, so one left set would carry over into the next test.
    void TearDown() override {
        gRandomHook = nullptr;
        gTextDrawHook = nullptr;
    }
    // The slot serves both as leader number and as unit number, so pass the number of the unit
    // itself. The reference comes back so that the call can wrap PutUnit.
    static UnitRecord& WithLeader(UnitRecord& u, int16_t slot) {
        u.leader = uint16_t(slot);
        gLeader[slot].inUse = 1;
        gLeader[slot].unit = uint16_t(slot);
        return u;
    }
};

// What "destroyed" means in the data, for each kind of unit.
TEST_F(DestroyTest, ALossLeavesTheRecordAsTheTableSays) {
    // The tank and the truck stay in their hex as wrecks, while the rifle squad leaves the map.
    struct Case {
        const char* what;
        uint8_t unitClass;
        bool wreckStays;
    } cases[] = {{"tank", 13, true}, {"rifle squad", 68, false}, {"truck", 26, true}};
    for (const Case& c : cases) {
        ResetFire();
        UnitRecord& u = WithLeader(PutUnit(3, 0, c.unitClass, 12, 12), 3);
        u.men = 4;
        u.hitsTaken = 2;
        u.cost = 150;
        u.fireOrder = 5;
        u.targetX = u.targetY = 12;
        u.hexesMoved = 3;
        // Starts hidden, so that the check below shows the loss uncovering the unit.
        gLoc[3].hidden = 1;
        WithLeader(PutUnit(9, 1, 13, 15, 12), 9);
        DestroyUnit(3, 1, 9);
        EXPECT_EQ(int(u.status), kStatusDestroyed) << c.what;
        EXPECT_EQ(int(u.men), 0) << c.what;
        // The 2 hits already taken plus the 4 men still alive.
        EXPECT_EQ(int(u.hitsTaken), 6) << c.what;
        EXPECT_EQ(int(u.damage), 150) << c.what;
        EXPECT_EQ(int(u.hexesMoved), 0) << c.what;
        EXPECT_EQ(int(u.fireOrder), kNoFireOrder) << c.what;
        EXPECT_EQ(int(u.targetX), 255) << c.what;
        EXPECT_EQ(int(u.targetY), 255) << c.what;
        EXPECT_EQ(int(gLoc[3].hidden), 0) << c.what;
        EXPECT_EQ(int(gLoc[3].x), c.wreckStays ? 12 : -1) << c.what;
        EXPECT_EQ(int(gLoc[kObjIdTagFirst + 3].x), -1) << c.what;
        EXPECT_EQ(int(gLeader[3].inUse), 0) << c.what << ": leader released";
        EXPECT_EQ(int(gLeader[9].kills), 1) << c.what << ": the killer is credited";
        EXPECT_EQ(gDestroyInProgress, 0);
    }
}

TEST_F(DestroyTest, TheCarriedChainDiesWithItsCarrier) {
    PutUnit(1, 0, 13, 12, 12); // an armoured carrier
    // The passengers have no place on the map and are reached only through the links set below,
    // from 1 to 2 and from 2 to 3.
    PutUnit(2, 0, 68, -1);
    PutUnit(3, 0, 68, -1);
    gUnit[1].firstPassenger = 2;
    gUnit[2].carriedBy = 1;
    gUnit[2].firstPassenger = 3;
    gUnit[3].carriedBy = 2;
    DestroyUnit(1, 1, -1);
    for (int16_t u : {1, 2, 3}) {
        EXPECT_EQ(int(gUnit[u].status), kStatusDestroyed) << u;
        EXPECT_EQ(int(gUnit[u].men), 0) << u;
        EXPECT_EQ(int(gUnit[u].firstPassenger), -1) << u;
    }
    EXPECT_EQ(int(gUnit[2].carriedBy), -1);
}

// A destroyed crew leaves the table, and no link to its slot stays behind for a later unit to
// inherit: its vehicle no longer names it and the fire aimed at it stops.
TEST_F(DestroyTest, ACrewThatLostItsVehicleLeavesTheTable) {
    UnitRecord& tank = PutUnit(0, 0, 13, 14, 12);
    tank.status = kStatusAbandoned;
    UnitRecord& crew = PutUnit(1, 0, 54, 12, 12);
    crew.oobEntry = kCrewEntry;
    crew.crewLink = 0;
    tank.crewLink = 1;
    UnitRecord& enemy = PutUnit(3, 1, 13, 16, 12);
    // This enemy fires at slot 1, the crew's, while the other one fires at slot 2. Only the first
    // order may be cancelled.
    enemy.fireOrder = 1;
    enemy.rangingCount = 3;
    UnitRecord& other = PutUnit(4, 1, 13, 16, 14);
    other.fireOrder = 2;
    DestroyUnit(1, 1, -1);
    EXPECT_EQ(int(gUnit[1].inUse), 0);
    EXPECT_EQ(int(tank.crewLink), kNoUnit);
    EXPECT_EQ(int(enemy.fireOrder), kNoFireOrder);
    EXPECT_EQ(int(other.fireOrder), 2);
}

TEST_F(DestroyTest, AUnitAlreadyLostOrNotInUseIsLeftAlone) {
    UnitRecord& u = PutUnit(1, 0, 13, 12, 12);
    u.status = kStatusDestroyed;
    // Damage differs from cost on purpose: booking the loss again would turn 33 into 150.
    u.damage = 33;
    u.cost = 150;
    DestroyUnit(1, 1, -1);
    EXPECT_EQ(int(u.damage), 33);
    UnitRecord& v = PutUnit(2, 0, 13, 14, 12);
    v.inUse = 0;
    v.men = 3;
    DestroyUnit(2, 1, -1);
    EXPECT_EQ(int(v.men), 3);
    EXPECT_EQ(int(v.status), kStatusReady);
    // Numbers outside the table have to be turned away before any array is indexed; returning
    // without a crash is the whole check.
    DestroyUnit(-1, 1, -1);
    DestroyUnit(1000, 1, -1);
}

TEST_F(DestroyTest, AHelicopterCrashesOffTheMap) {
    PutUnit(1, 0, 53, 12, 12);
    DestroyUnit(1, 1, -1);
    EXPECT_EQ(int(gLoc[1].x), -1);
    EXPECT_EQ(int(gUnit[1].status), kStatusDestroyed);
}

TEST_F(DestroyTest, AnAmmunitionCarrierBlowsUpUnlessOnTheEdgeOrAbandoned) {
    PutUnit(1, 0, 56, 12, 12);
    DestroyUnit(1, 1, -1);
    EXPECT_GE(int(Hex(12, 12).smoke), 75) << "the explosion's smoke, or the fire it started";
    EXPECT_TRUE(WasPrinted("Ammo Explosion at 12,12!"));
    ResetFire();
    // Column 0 is on the map's edge, where the carrier is lost without blowing up.
    PutUnit(1, 0, 56, 0, 12);
    DestroyUnit(1, 1, -1);
    EXPECT_FALSE(WasPrinted("Ammo Explosion"));
    ResetFire();
    PutUnit(1, 0, 56, 12, 12).status = kStatusAbandoned;
    DestroyUnit(1, 1, -1);
    EXPECT_FALSE(WasPrinted("Ammo Explosion"));
    EXPECT_EQ(int(gUnit[1].status), kStatusDestroyed);
}

TEST_F(DestroyTest, AnAmmunitionExplosionKillsOnlyNextDoorAndShakesFurtherOut) {
    int hurtNear = 0;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        ResetFire();
        SeedTrial(seed);
        PutUnit(1, 0, 56, 12, 12);
        // The near squad stands at distance 1 and the far one at distance 2. Soft targets can be
        // hurt only at distance 1, so the far squad has to keep its 9 men on every seed.
        UnitRecord& near = PutUnit(2, 1, 68, 13, 12);
        UnitRecord& far = PutUnit(3, 1, 68, 14, 12);
        near.men = far.men = 9;
        ExplodeAmmunitionAt(12, 12, 1);
        if (near.men < 9) ++hurtNear;
        EXPECT_EQ(int(far.men), 9) << "seed " << seed;
    }
    // A near squad is not hurt on every seed, so only a low floor of more than 60 in 300 is asked
    // for.
    EXPECT_GT(hurtNear, 60);
}

// The hits on armour come from the explosion itself, whatever the loaded files hold in slot 198.
TEST_F(DestroyTest, AmmunitionExplosionsHitArmourWithTheirOwnWeapon) {
    int reports = 0;
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        ResetFire();
        SeedTrial(seed);
        // A differently named weapon is put in slot 198, so a hit taken from the table would show
        // up in the text.
        std::strncpy(PutWeapon(198, 7, 2, 20, 40).name, "Slot198", 15);
        PutUnit(1, 0, 56, 12, 12);
        UnitRecord& tank = PutUnit(2, 1, 13, 13, 12);
        tank.armour[kHitHullSideA][kAmmoAP] = 6;
        DestroyUnit(1, 1, -1);
        if (WasPrinted("hit by Explosion")) ++reports;
        EXPECT_FALSE(WasPrinted("Slot198"));
    }
    // Without at least one report the check for the wrong name would pass without proving
    // anything.
    EXPECT_GT(reports, 0);
}

TEST_F(DestroyTest, TwoAmmunitionCarriersSideBySideEndTheirChainReaction) {
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        ResetFire();
        SeedTrial(seed);
        PutUnit(1, 0, 56, 12, 12);
        PutUnit(2, 0, 56, 13, 12).armour[kHitHullSideA][kAmmoAP] = 1;
        PutUnit(3, 0, 56, 12, 13).armour[kHitHullSideA][kAmmoAP] = 1;
        // The other two carriers are next to the first and can explode back at it. The test
        // finishes only if a unit already being destroyed is not started again.
        DestroyUnit(1, 1, -1);
        EXPECT_EQ(int(gUnit[1].status), kStatusDestroyed);
        EXPECT_EQ(gDestroyInProgress, 0);
    }
}

class ChargeTest : public DestroyTest {
  protected:
    // Weapon 5 is of class 25 with warhead 4, and unit 1 carries one round of it in each of two
    // slots. Unit 9 stands six columns away with a leader, ready to be credited with a kill.
    void SetUp() override {
        DestroyTest::SetUp();
        gPref.PREF_AMMO = 0; // nothing is spent: each charge would go off again if set off twice
        PutWeapon(5, 25, 4, 30, 1);
        UnitRecord& e = WithLeader(PutUnit(1, 0, 20, 12, 12), 1); // engineers
        e.cost = 40;
        Arm(1, 1, 5, 1);
        Arm(1, 2, 5, 1);
        WithLeader(PutUnit(9, 1, 13, 18, 12), 9);
    }
};

TEST_F(ChargeTest, AUnitLostWithLoadedChargesIsBookedOnceAndEachChargeGoesOffOnce) {
    DestroyUnit(1, 1, 9);
    // Each of the two charges (warhead 4) adds 2 smoke when it goes off.
    EXPECT_EQ(int(Hex(12, 12).smoke), 4);
    EXPECT_EQ(int(gUnit[1].status), kStatusDestroyed);
    EXPECT_EQ(int(gUnit[1].damage), 40);
    EXPECT_EQ(int(gUnit[1].men), 0);
    EXPECT_EQ(int(gLeader[9].kills), 1) << "the kill is the killer's";
    // The charges go off in the unit's own hex, yet its own leader must get nothing for the loss.
    EXPECT_EQ(int(gLeader[1].kills), 0);
    EXPECT_EQ(int(gLoc[1].x), -1);
    // Destroying it again sets nothing off.
    DestroyUnit(1, 1, 9);
    EXPECT_EQ(int(Hex(12, 12).smoke), 4);
}

TEST_F(ChargeTest, ChargesSetOffOnPurposeDestroyTheirUnitOnce) {
    // No DestroyUnit is running here, so the function has to book the loss itself and remove the
    // unit.
    EXPECT_EQ(DetonateCarriedCharges(1), 1);
    EXPECT_EQ(int(Hex(12, 12).smoke), 4);
    EXPECT_EQ(int(gUnit[1].status), kStatusDestroyed);
    EXPECT_EQ(int(gUnit[1].damage), 40);
    EXPECT_EQ(int(gLoc[1].x), -1);
    // Setting off charges also clears the move that could have been undone.
    EXPECT_EQ(int(gUndoMove.unit), 0xFFFF);
    EXPECT_EQ(DetonateCarriedCharges(1), 0) << "an unloaded unit off the map sets nothing off";
}

TEST_F(ChargeTest, ASmallChargeReachesOnlyItsOwnHexAndNoHighHelicopter) {
    ResetFire();
    // Warhead 3 gives radius 0, so only units in the charge's own hex are caught. Warhead 4, as in
    // SetUp, would reach the next hex too.
    PutWeapon(5, 25, 3, 30, 1);
    PutUnit(1, 0, kClassDemolition, 12, 12);
    Arm(1, 0, 5, 1);
    PutUnit(2, 1, 68, 12, 12).morale = 0;
    PutUnit(3, 1, 68, 13, 12).morale = 0;
    UnitRecord& heli = PutUnit(4, 1, 53, 12, 12);
    // At altitude 2 the helicopter counts as out of reach even though it is over the same hex.
    heli.altitude = 2;
    DetonateSlotCharges(1, 0);
    EXPECT_GT(int(gUnit[2].suppression), 0);
    EXPECT_EQ(int(gUnit[3].suppression), 0);
    EXPECT_EQ(int(heli.suppression), 0);
}

} // namespace

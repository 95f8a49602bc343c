#include "game/combat/heburst.h"

#include <gtest/gtest.h>

#include "game/combat/firefixture.h"
#include "testkit/scripted_random.h"

namespace {

using namespace firetest;
using testkit::Below;
using testkit::ScriptedRandom;

class HeBurstTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetFire();
        PutUnit(0, 0, 13, 30, 10); // the firer, far from the bursts at (10, 10)
    }
    void TearDown() override {
        gRandomHook = nullptr;
        gTextDrawHook = nullptr;
    }
    // The radius for a weapon of the class and warhead with the first draw d.
    static int16_t Radius(uint8_t cls, uint8_t warhead, int16_t d, int16_t kind = kAmmoHE, int16_t target = 1004) {
        WeaponRecord& w = PutWeapon(7, cls, warhead, 20, 40);
        w.kill[kAmmoHE] = 10;
        ScriptedRandom script({Below(5, d)});
        const int16_t r = HeBurstRadius(10, 10, target, 0, 7, kind, 10);
        EXPECT_EQ(script.Errors(), "");
        return r;
    }
};

TEST_F(HeBurstTest, RadiusExamples) {
    EXPECT_EQ(Radius(7, 3, 4), 0) << "warhead 3: its own hex only";
    EXPECT_EQ(Radius(7, 8, 0), 2) << "warhead 8 reaches 2 hexes";
    EXPECT_EQ(Radius(7, 48, 4), 2);
    EXPECT_EQ(Radius(7, 70, 2), 3);
    EXPECT_EQ(Radius(13, 10, 0), 0) << "guided missiles burst on their own hex";
    EXPECT_EQ(Radius(7, 10, 0, kAmmoHEAT), 0);
    gClusterShot = 1;
    EXPECT_EQ(Radius(14, 2, 0), 1);
    gUnit[0].flying = 1;
    EXPECT_EQ(Radius(14, 2, 0), 2) << "from an aircraft";
    gUnit[0].flying = 0;
    gClusterShot = 0;
    gUnit[0].fireOrder = 1006;
    EXPECT_EQ(Radius(7, 90, 4), 2) << "a mine mission keeps 2 at most";
    gUnit[0].fireOrder = kNoFireOrder;
    gUnit[0].unitClass = 4; // a machine-gun firer with a team weapon of warhead 1
    EXPECT_EQ(Radius(3, 1, 0), 1);
    gUnit[0].unitClass = 13;
    // Danger close: the firer inside the radius takes one hex off.
    PlaceObject(0, 11, 10);
    EXPECT_EQ(Radius(7, 8, 0, kAmmoHE, 1004), 2) << "an area burst is not danger close";
    EXPECT_EQ(Radius(7, 8, 0, kAmmoHE, 1001), 1);
}

TEST_F(HeBurstTest, SabotMakesNoBurstAndNeitherTargetNorFirerIsCaught) {
    PutWeapon(7, 7, 10, 20, 40).kill[kAmmoHE] = 30;
    PutUnit(1, 1, 68, 10, 10).morale = 0;
    ApplyHeBurst(10, 10, 1004, 0, 7, kAmmoSabot);
    EXPECT_EQ(int(gUnit[1].suppression), 0);
    PlaceObject(0, 10, 10);
    for (uint32_t seed = 1; seed < 100; ++seed) {
        SeedTrial(seed);
        ApplyHeBurst(10, 10, 1, 0, 7, kAmmoHE);
        EXPECT_EQ(int(gUnit[1].suppression), 0) << "the unit already resolved";
        EXPECT_EQ(int(gUnit[0].suppression), 0) << "the firer";
    }
}

TEST_F(HeBurstTest, ASmallWarheadTouchesOnlyItsOwnHex) {
    PutWeapon(7, 7, 3, 20, 40).kill[kAmmoHE] = 12;
    for (uint32_t seed = 1; seed < 200; ++seed) {
        ResetFire();
        SeedTrial(seed);
        PutUnit(0, 0, 13, 30, 10);
        PutWeapon(7, 7, 3, 20, 40).kill[kAmmoHE] = 12;
        PutUnit(1, 1, 68, 10, 10);
        PutUnit(2, 1, 68, 11, 10).morale = 0;
        ApplyHeBurst(10, 10, 1004, 0, 7, kAmmoHE);
        EXPECT_GT(int(gUnit[1].suppression), 0);
        EXPECT_EQ(int(gUnit[2].suppression), 0);
        EXPECT_EQ(gBlastFromNearbyHex, 0);
    }
}

TEST_F(HeBurstTest, AreaFireLeavesHalfOfTheUnitsInRangeOut) {
    int touched = 0;
    const int trials = 6000;
    for (int i = 0; i < trials; ++i) {
        ResetFire();
        SeedTrial(uint32_t(11 + i));
        PutUnit(0, 0, 13, 30, 10).fireOrder = 1004;
        PutWeapon(7, 7, 8, 20, 40).kill[kAmmoHE] = 20;
        PutUnit(1, 1, 68, 11, 10).morale = 0;
        ApplyHeBurst(10, 10, 1004, 0, 7, kAmmoHE);
        if (gUnit[1].suppression > 0) ++touched;
    }
    EXPECT_NEAR(double(touched) / trials, 0.5, 0.025);
}

// A burst aimed at a hex has no unit behind the flying-target test's armour value.
TEST_F(HeBurstTest, AHexBurstNearAnAircraftReadsNoUnitRecord) {
    for (uint32_t seed = 1; seed < 300; ++seed) {
        SeedTrial(seed);
        gClusterShot = 1;
        PutWeapon(7, 14, 6, 20, 40).kill[kAmmoAP] = 12;
        UnitRecord& h = PutUnit(1, 1, 53, 10, 10);
        h.altitude = 1;
        h.flying = 1;
        ApplyHeBurst(10, 10, 1004, 0, 7, kAmmoAP);
        ApplyHeBurst(10, 10, -1, 0, 7, kAmmoAP);
        gClusterShot = 0;
    }
}

TEST_F(HeBurstTest, ACaughtCarrierPutsItsPassengerOutUnderFire) {
    int unloaded = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        ResetFire();
        SeedTrial(seed);
        PutUnit(5, 0, 13, 30, 10);
        PutWeapon(7, 7, 10, 20, 40).kill[kAmmoHE] = 30;
        UnitRecord& apc = PutUnit(1, 1, 13, 10, 10);
        apc.armour[kHitHullSideA][kAmmoAP] = 2;
        PutUnit(0, 1, 68, -1); // the passenger is unit 0
        apc.firstPassenger = 0;
        gUnit[0].carriedBy = 1;
        ApplyHeBurst(10, 10, 1004, 5, 7, kAmmoHE);
        if (gLoc[0].x == 10 && gLoc[0].y == 10) ++unloaded;
    }
    EXPECT_GT(unloaded, 20);
}

} // namespace

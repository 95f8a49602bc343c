#include "game/combat/heburst.h"

#include <gtest/gtest.h>

#include <vector>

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

// Danger close from a radius of 0 leaves no radius at all, and the burst hex still counts: a unit
// on it is in range whatever the radius.
TEST_F(HeBurstTest, AUnitOnTheBurstHexIsInRangeEvenWithNoRadiusLeft) {
    PutWeapon(7, 7, 3, 20, 40).kill[kAmmoHE] = 12;
    PlaceObject(0, 10, 10); // the firer on the burst hex
    ScriptedRandom script({Below(5, 0)});
    ASSERT_EQ(HeBurstRadius(10, 10, 1001, 0, 7, kAmmoHE, 12), -1);
    gRandomHook = nullptr;
    PutUnit(1, 1, 68, 10, 10);
    PutUnit(2, 1, 68, 11, 10).morale = 0;
    SeedTrial(3);
    ApplyHeBurst(10, 10, 1001, 0, 7, kAmmoHE);
    EXPECT_GT(int(gUnit[1].suppression), 0);
    EXPECT_EQ(int(gUnit[2].suppression), 0);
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

// A burst aimed at a hex has no unit behind the flying-target test's armour value: it counts as 0,
// so a helicopter a hex up is let go exactly when the draw is above 10. Caught, it takes the
// burst as an armoured unit does: two draws in three a helicopter is not affected.
TEST_F(HeBurstTest, AHexBurstNearAnAircraftReadsNoUnitRecord) {
    for (int16_t target : {1004, -1}) {
        for (int32_t roll : {10, 11}) {
            ResetFire();
            PutUnit(0, 0, 13, 30, 10);
            gClusterShot = 1;
            PutWeapon(7, 14, 6, 20, 40).kill[kAmmoAP] = 12;
            UnitRecord& h = PutUnit(1, 1, 53, 10, 10);
            h.altitude = 1;
            h.flying = 1;
            h.status = kStatusPinned; // no suppression draws
            h.morale = 99;
            std::vector<testkit::ScriptedDraw> draws = {Below(5, 0), Below(99, 98), Below(30, roll)};
            if (roll == 10) {
                draws.push_back(Below(100, 0));           // the morale roll of a caught unit
                draws.push_back(testkit::OneTo(100, 90)); // the helicopter is not affected
            } else {
                draws.push_back(Below(99, 0)); // not caught: the roll to put passengers out
            }
            ScriptedRandom script(draws);
            ApplyHeBurst(10, 10, target, 0, 7, kAmmoAP);
            EXPECT_EQ(script.Errors(), "") << target << " roll " << roll;
            gClusterShot = 0;
        }
    }
}

// Answers the RandomBelow(99) draws from a list (0 once it is used up), counts the blast rolls of a
// soft-target hit (RandomBelow(1200), answered with no loss) and answers every other draw with 0.
struct SoftBurstDraws {
    static inline std::vector<int32_t> rolls;
    static inline size_t next = 0;
    static inline int blast = 0;
    static int32_t Answer(RandomDraw, int32_t bound) {
        if (bound == 1200) return ++blast, 1199;
        if (bound == 99) return next < rolls.size() ? rolls[next++] : 0;
        return 0;
    }
};

// The catch and protection rules of a soft unit one hex from the burst, through the blast rolls its
// hit makes: a squad of 100 men that has not moved, HE kill 200, toughness 100. Caught above 66,
// an unmoved squad keeps 0.66 of the kill and is let go above 50; on rough ground it keeps 0.66 of
// that again and is let go above 66. The hit rolls half the kill it keeps as blast rolls.
TEST_F(HeBurstTest, CatchAndProtectionOfASoftUnitNextToTheBurst) {
    struct Case {
        uint32_t flags;
        std::vector<int32_t> rolls; // the answers of the RandomBelow(99) draws, in order
        int blastRolls;
    } cases[] = {
        {0, {67, 50}, 66},             // caught; 200 x 0.66 = 132
        {0, {66, 0}, 0},               // the first roll fails, and the last one
        {0, {66, 81, 50}, 66},         // ... or the last one catches it
        {0, {67, 51}, 0},              // let go as a squad that has not moved
        {kHexRough, {67, 50, 66}, 43}, // 132 x 0.66 = 87
        {kHexRough, {67, 50, 67}, 0},
    };
    for (const Case& c : cases) {
        ResetFire();
        PutUnit(0, 0, 13, 30, 10);
        PutWeapon(7, 7, 8, 20, 40).kill[kAmmoHE] = 200;
        UnitRecord& squad = PutUnit(1, 1, 68, 11, 10);
        squad.men = 100;
        squad.experience = 50;
        Hex(11, 10).flags = c.flags;
        SoftBurstDraws::rolls = c.rolls;
        SoftBurstDraws::next = 0;
        SoftBurstDraws::blast = 0;
        RandomHookScope hook(&SoftBurstDraws::Answer);
        ApplyHeBurst(10, 10, 1004, 0, 7, kAmmoHE);
        EXPECT_EQ(SoftBurstDraws::blast, c.blastRolls) << c.flags << " " << c.rolls[0] << " " << c.rolls[1];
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

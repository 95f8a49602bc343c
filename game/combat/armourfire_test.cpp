#include "game/combat/armourfire.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/combat/reactionfixture.h"
#include "game/shell/hexgeom.h"

namespace {

class ArmourFireTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetReactionBattle();
        WeaponRecord& atgm = PutWeapon(1, 13, 4, 30, 30);
        atgm.sabotRange = 2;
        atgm.penetration[kAmmoHEAT] = 60;
        PutWeapon(2, 4, 2, 25, 30); // AA cannon
    }
    void TearDown() override { gDisplayDelays = 1; }

    // An ATGM team 10 hexes from a tank with the given EW value, its order on the tank.
    void MissileDuel(uint8_t ew) {
        PutReactor(0, 0, 206, 10, 20);
        PutReactor(1, 1, 13, 20, 20).ewValue = ew;
        gUnit[1].speed = 6;
        gUnit[1].smokeDischargers = 2;
        gUnit[0].fireOrder = 1;
    }
    void Reload() {
        Arm(0, 0, 1, 50, 50, 50, 50);
        gUnit[0].shots[0] = 0;
        gUnitFired = 0;
        gShotAnnounced = 0;
        gUnit[1].status = kStatusReady;
        gUnit[1].suppression = 0;
    }
    // The EW values the tank's missile defence passes through, shot after shot, until used up.
    std::vector<int> ChargesSeen() {
        std::vector<int> seen{gUnit[1].ewValue};
        for (int shot = 0; shot < 200 && gUnit[1].ewValue != 0; ++shot) {
            Reload();
            FireMissile(0, 0, 1);
            if (gUnit[1].ewValue != seen.back()) seen.push_back(gUnit[1].ewValue);
        }
        return seen;
    }
};

// VIRSS has two salvoes (4, 3) and is gone after them; a close-in weapon system has two bursts.
TEST_F(ArmourFireTest, MissileDefenceChargesRunOut) {
    MissileDuel(4);
    EXPECT_EQ(ChargesSeen(), (std::vector<int>{4, 3, 0}));
    MissileDuel(2);
    EXPECT_EQ(ChargesSeen(), (std::vector<int>{2, 1, 0}));
}

// A close-in weapon system engages 70 times in 100 against a hidden firer, 90 against a spotted one.
TEST_F(ArmourFireTest, CloseInWeaponEngagementChances) {
    for (const bool spotted : {false, true}) {
        MissileDuel(2);
        gLoc[0].hidden = spotted ? 0 : 1;
        SeedRandom(spotted ? 7 : 8);
        int engaged = 0;
        const int shots = 600;
        for (int i = 0; i < shots; ++i) {
            Reload();
            gUnit[1].ewValue = 2;
            FireMissile(0, 0, 1);
            engaged += gUnit[1].ewValue == 1 ? 1 : 0;
        }
        const double share = double(engaged) / shots;
        if (spotted) {
            EXPECT_NEAR(share, 0.90, 0.04);
        } else {
            EXPECT_NEAR(share, 0.70, 0.06);
        }
    }
}

// VIRSS turns the turret to the firer, its bearing kept within 0..359, and uses no discharger load.
TEST_F(ArmourFireTest, VirssTurnsTheTurretAndKeepsItsLoads) {
    PutReactor(0, 0, 206, 30, 19); // just north of due east of the tank
    PutReactor(1, 1, 13, 20, 20).smokeDischargers = 0;
    const int16_t bearing = HexBearing(20, 20, 30, 19);
    ASSERT_GT(bearing + 17, 359) << "the aim offset must carry the bearing past a full turn";
    FireVirssSmoke(1, 0);
    EXPECT_EQ(int(gUnit[1].turretBearing), bearing + 17 - 360);
    EXPECT_EQ(int(gLoc[1].direction1), HexDirectionToward(nullptr, 20, 20, 30, 19));
    EXPECT_EQ(gUnit[1].smokeDischargers, 0);
    gUnit[1].smokeDischargers = 3;
    FireCloseInWeapon(1, 0);
    EXPECT_EQ(int(gUnit[1].turretBearing), bearing + 17 - 360);
    EXPECT_EQ(gUnit[1].smokeDischargers, 3);
    EXPECT_EQ(gShotSound, 23);
}

// Turning toward an attacker keeps the hull and turret bearings within 0..359 as well.
TEST_F(ArmourFireTest, ReactionToArmourFireTurnsWithinAFullCircle) {
    PutReactor(0, 0, 13, 30, 19);
    gLoc[0].hidden = 0;
    int turned = 0;
    for (uint32_t seed = 1; seed < 300; ++seed) {
        UnitRecord& t = PutReactor(1, 1, 13, 20, 20);
        t.experience = 120;
        t.speed = 5;
        t.smokeDischargers = 1;
        t.hullBearing = t.turretBearing = 90;
        SeedRandom(seed);
        ReactToArmourFire(1, 0);
        if (t.turretBearing == 90) continue;
        ++turned;
        EXPECT_LT(int(t.turretBearing), 360);
        EXPECT_EQ(int(t.turretBearing), HexBearing(20, 20, 30, 19) + 17 - 360);
        EXPECT_EQ(int(t.hullBearing), int(t.turretBearing)) << "a tank that can drive turns its hull too";
    }
    EXPECT_GT(turned, 0);
}

// A helicopter whose damage has reached its going-down value crashes on its hex when hit; a jet
// already going down is not fired at.
TEST_F(ArmourFireTest, HelicopterCrashesAtItsThreshold) {
    int crashes = 0, misses = 0;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        ResetReactionBattle();
        PutWeapon(2, 4, 2, 25, 30);
        PutReactor(0, 0, 8, 10, 20);
        Arm(0, 0, 2, 50);
        UnitRecord& h = PutReactor(1, 1, 53, 12, 20);
        h.flying = 1;
        h.altitude = 1;
        h.speed = 10;
        h.armour[kHitHullFront][kAmmoHE] = 3;
        h.damage = 3;
        h.fireOrder = 0;
        SeedRandom(seed);
        FireMissile(0, 0, 1);
        if (h.status >= kStatusDestroyed) {
            ++crashes;
            EXPECT_EQ(int(gLoc[1].x), -1) << "taken off the map";
            EXPECT_EQ(int(h.fireOrder), int(kNoFireOrder));
            EXPECT_EQ(h.targetX, 0);
        } else {
            ++misses;
            EXPECT_NE(int(gLoc[1].x), -1) << "still flying";
        }
    }
    EXPECT_GT(crashes, 0);

    ResetReactionBattle();
    PutWeapon(2, 4, 2, 25, 30);
    PutReactor(0, 0, 8, 10, 20);
    Arm(0, 0, 2, 50);
    UnitRecord& jet = PutReactor(1, 1, 44, 12, 20);
    jet.armour[kHitHullFront][kAmmoHE] = 2;
    jet.damage = 2;
    FireMissile(0, 0, 1);
    EXPECT_EQ(gCombatOccurred, 1);
    EXPECT_EQ(gUnit[0].ammo[0][kAmmoHE], 50) << "not fired at";
    EXPECT_EQ(jet.status, kStatusReady);
}

TEST_F(ArmourFireTest, NothingIsFiredForBadIndexesOrAnEmptySlot) {
    MissileDuel(0);
    Reload();
    FireMissile(1000, 0, 1);
    FireMissile(0, 0, 1000);
    FireMissile(0, 4, 1);
    gUnit[1].reinforceTurn = 3;
    FireMissile(0, 0, 1);
    gUnit[1].reinforceTurn = 0;
    gUnit[0].weapon[1] = -1;
    FireMissile(0, 1, 1);
    EXPECT_EQ(gUnit[0].ammo[0][kAmmoHE] + gUnit[0].ammo[0][kAmmoHEAT], 100);
    EXPECT_EQ(gUnitFired, 0);
}

} // namespace

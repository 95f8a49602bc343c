#include "game/combat/opfirefilter.h"

#include <gtest/gtest.h>

#include "game/combat/reaction.h"
#include "game/combat/reactionfixture.h"

namespace {

class OpFireFilterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetReactionBattle();
        PutWeapon(1, 6, 3, 30, 30).penetration[kAmmoAP] = 20; // tank gun
        PutWeapon(2, 1, 1, 20, 12);                           // rifle
        PutWeapon(5, 4, 2, 20, 40);                           // AA cannon
    }
    void TearDown() override { gDisplayDelays = 1; }

    UnitRecord& Tank(int16_t i, int16_t side, int16_t x, int16_t y, uint8_t frontArmour) {
        UnitRecord& u = PutReactor(i, side, 13, x, y);
        for (int loc = 0; loc < kHitLocations; ++loc)
            u.armour[loc][kAmmoAP] = 8;
        u.armour[kHitHullFront][kAmmoAP] = frontArmour;
        Arm(i, 0, 1, 40, 40);
        return u;
    }
};

bool FiredAt(int16_t reactor, int16_t target) {
    return gUnit[reactor].fireOrder == uint16_t(target);
}

// An enemy in the reactor's own hex is engaged whatever the limits; one hex away it is not.
TEST_F(OpFireFilterTest, SameHexIsAlwaysAllowed) {
    Tank(0, 0, 10, 20, 12);
    ActiveFilter(0); // every range 0, armour limits 0..0
    Tank(1, 1, 11, 20, 12);
    EXPECT_EQ(ReactToSighting(0, 1), 0);
    EXPECT_FALSE(FiredAt(0, 1));
    PlaceObject(1, 10, 20);
    ReactToSighting(0, 1);
    EXPECT_TRUE(FiredAt(0, 1));
}

// With an infantry range of 9, infantry 10 hexes away is engaged only inside the overwatch circle
// with its infantry switch on.
TEST_F(OpFireFilterTest, InfantryBeyondItsRangeOnlyInsideTheCircle) {
    PutReactor(0, 0, 1, 10, 20);
    Arm(0, 0, 2, 40);
    OpFireFilterRecord& f = ActiveFilter(0);
    f.infantryRange = 9;
    PutReactor(1, 1, 1, 20, 20);
    EXPECT_EQ(OpFireFilterReaction(0, 1), 0);
    f.overwatchX = 20;
    f.overwatchY = 21;
    f.overwatchRadius = 2;
    EXPECT_EQ(OpFireFilterReaction(0, 1), 0) << "in the circle, but its infantry switch is off";
    f.circleInfantry = 1;
    f.overwatchRadius = 0;
    EXPECT_EQ(OpFireFilterReaction(0, 1), 0) << "just outside the circle";
    EXPECT_FALSE(FiredAt(0, 1));
    f.overwatchRadius = 1;
    OpFireFilterReaction(0, 1);
    EXPECT_TRUE(FiredAt(0, 1));
    gUnit[0].fireOrder = kNoFireOrder;
    f.overwatchX = 0; // a circle needs both coordinates above 0
    EXPECT_EQ(OpFireFilterReaction(0, 1), 0);
    EXPECT_FALSE(FiredAt(0, 1));
    f.infantryRange = 10;
    OpFireFilterReaction(0, 1);
    EXPECT_TRUE(FiredAt(0, 1));
}

// Armoured targets are engaged within the armour limits only.
TEST_F(OpFireFilterTest, ArmourLimits) {
    Tank(0, 0, 10, 20, 12);
    OpFireFilterRecord& f = ActiveFilter(0);
    f.afvRange = 20;
    f.armourMin = 5;
    f.armourMax = 10;
    Tank(1, 1, 15, 20, 12);
    EXPECT_EQ(OpFireFilterReaction(0, 1), 0) << "front armour 12 above the limit";
    gUnit[1].armour[kHitHullFront][kAmmoAP] = 10;
    OpFireFilterReaction(0, 1);
    EXPECT_TRUE(FiredAt(0, 1));
}

// The filter never fires at aircraft, and aircraft are judged by the ordinary rules, where the hold
// on anti-aircraft fire applies.
TEST_F(OpFireFilterTest, AircraftAreNeverEngagedThroughTheFilter) {
    PutReactor(0, 0, 8, 10, 20).experience = 200;
    Arm(0, 0, 5, 40);
    OpFireFilterRecord& f = ActiveFilter(0);
    f.afvRange = f.infantryRange = f.softRange = f.atgRange = 40;
    PutReactor(1, 1, 44, 14, 20).altitude = 1;
    EXPECT_EQ(OpFireFilterReaction(0, 1), 0);
    EXPECT_FALSE(FiredAt(0, 1));
    f.aaaHold = 1;
    EXPECT_EQ(ReactToSighting(0, 1), 0);
    EXPECT_FALSE(FiredAt(0, 1));
    f.aaaHold = 0;
    ReactToSighting(0, 1);
    EXPECT_TRUE(FiredAt(0, 1));
}

// Being fired upon widens the filter toward the attacker, never narrows it, and releases the
// anti-aircraft hold only for an attack from the air.
TEST_F(OpFireFilterTest, FiredUponWidensTheFilter) {
    PutReactor(0, 0, 1, 10, 20);
    OpFireFilterRecord& f = ActiveFilter(0);
    f.infantryRange = 3;
    f.softRange = 12;
    f.aaaHold = 1;
    PutReactor(1, 1, 1, 17, 20); // infantry
    PutReactor(2, 1, 27, 17, 21); // truck
    PutReactor(3, 1, 9, 17, 22);  // field gun (category 3)
    PutReactor(4, 1, 53, 17, 23).flying = 1;

    AdaptOpFireFilter(0, 1, 7, 2);
    EXPECT_EQ(f.infantryRange, 8);
    EXPECT_EQ(f.aaaHold, 1) << "only an attack from the air releases the hold";
    AdaptOpFireFilter(0, 1, 5, 2);
    EXPECT_EQ(f.infantryRange, 8) << "never narrowed";
    AdaptOpFireFilter(0, 2, 7, 2);
    EXPECT_EQ(f.softRange, 12) << "already beyond the shot";
    AdaptOpFireFilter(0, 2, 15, 2);
    EXPECT_EQ(f.softRange, 16);
    AdaptOpFireFilter(0, 3, 9, 2);
    EXPECT_EQ(f.atgRange, 10);
    AdaptOpFireFilter(0, 4, 4, 2);
    EXPECT_EQ(f.aaaHold, 0);
    EXPECT_EQ(f.afvRange, 0);

    f.active = 0;
    AdaptOpFireFilter(0, 1, 20, 2);
    EXPECT_EQ(f.infantryRange, 8) << "an inactive filter is left alone";
    AdaptOpFireFilter(1000, 1, 20, 2);
    AdaptOpFireFilter(0, -1, 20, 2);
}

} // namespace

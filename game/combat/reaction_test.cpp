#include "game/combat/reaction.h"

#include <gtest/gtest.h>

#include <utility>

#include "game/combat/reactionfixture.h"

namespace {

class ReactionTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetReactionBattle(); }
    void TearDown() override { gDisplayDelays = 1; }

    // A medium tank with a 30-hex gun, HE and AP rounds.
    UnitRecord& Tank(int16_t i, int16_t side, int16_t x, int16_t y, bool hidden) {
        UnitRecord& u = PutReactor(i, side, 13, x, y, hidden);
        for (int loc = 0; loc < kHitLocations; ++loc)
            u.armour[loc][kAmmoAP] = u.armour[loc][kAmmoHEAT] = 8;
        u.armour[kHitHullFront][kAmmoAP] = 12;
        Arm(i, 0, 1, 40, 40);
        return u;
    }
};

// Weapons: 1 tank gun, 2 rifle, 3 mortar, 4 light anti-tank weapon, 5 AA cannon (class 4), 6
// autocannon (class 19).
void Weapons() {
    PutWeapon(1, 6, 3, 30, 30).penetration[kAmmoAP] = 20;
    PutWeapon(2, 1, 1, 20, 8);
    PutWeapon(3, 5, 3, 20, 30);
    WeaponRecord& law = PutWeapon(4, 2, 2, 20, 20);
    law.penetration[kAmmoHE] = 40;
    PutWeapon(5, 4, 2, 20, 40);
    PutWeapon(6, 19, 2, 20, 40);
}

bool FiredAt(int16_t reactor, int16_t target) {
    return gUnit[reactor].fireOrder == uint16_t(target);
}

// A hidden tank does not give itself away for an unarmed truck far off: a soft target is a threat
// to it only below 6 hexes.
TEST_F(ReactionTest, HiddenTankHoldsFireAtDistantTruck) {
    for (auto [x, fires] : {std::pair<int16_t, bool>{22, false}, {16, false}, {15, true}}) {
        SetUp();
        Weapons();
        Tank(0, 0, 10, 20, true);
        PutReactor(1, 1, 27, x, 20);
        const int16_t result = ReactToSighting(0, 1);
        EXPECT_EQ(FiredAt(0, 1), fires) << x - 10 << " hexes";
        if (!fires) {
            EXPECT_EQ(result, 0) << x - 10 << " hexes";
        }
    }
}

// A reactor answers a target at exactly its firing range, not one a hex beyond it.
TEST_F(ReactionTest, ReactsOutToItsFiringRangeAndNoFurther) {
    for (auto [range, fires] : {std::pair<uint8_t, bool>{6, true}, {5, true}, {4, false}}) {
        SetUp();
        Weapons();
        Tank(0, 0, 10, 20, true).engageRange = range;
        PutReactor(1, 1, 27, 15, 20); // a truck 5 hexes off, near enough to threaten a hidden tank
        const int16_t result = ReactToSighting(0, 1);
        EXPECT_EQ(FiredAt(0, 1), fires) << "firing range " << int(range);
        if (!fires) {
            EXPECT_EQ(result, 0) << "firing range " << int(range);
        }
    }
}

// A tank answers an infantry anti-tank team whose weapon gets through its side armour, and holds
// fire at the same team armed with rifles only.
TEST_F(ReactionTest, TankAnswersAntiTankTeamThatCanHurtIt) {
    Weapons();
    Tank(0, 0, 10, 20, true);
    PutReactor(1, 1, 2, 20, 20); // Inf-AT, 10 hexes
    Arm(1, 0, 2, 50);
    EXPECT_EQ(ReactToSighting(0, 1), 0) << "rifles do not threaten a tank";
    EXPECT_FALSE(FiredAt(0, 1));
    Arm(1, 1, 4, 10);
    ReactToSighting(0, 1);
    EXPECT_TRUE(FiredAt(0, 1));
}

TEST_F(ReactionTest, MortarsAndPlannedMissionsNeverReact) {
    Weapons();
    PutReactor(0, 0, 5, 10, 20); // mortar
    Arm(0, 0, 3, 20);
    PutReactor(1, 1, 1, 13, 20);
    EXPECT_EQ(ReactToSighting(0, 1), 0);
    EXPECT_FALSE(FiredAt(0, 1));

    PutReactor(2, 0, 1, 10, 21); // a rifle squad next to it fires
    Arm(2, 0, 2, 20);
    ReactToSighting(2, 1);
    EXPECT_TRUE(FiredAt(2, 1));
    gUnit[2].fireOrder = 1001; // ... unless it carries a planned bombardment
    EXPECT_EQ(ReactToSighting(2, 1), 0);
    EXPECT_EQ(int(gUnit[2].fireOrder), 1001);
    gUnit[2].fireOrder = 1002;
    EXPECT_EQ(ReactToSighting(2, 1), 0);
    EXPECT_EQ(int(gUnit[2].fireOrder), 1002);
}

TEST_F(ReactionTest, HiddenObserverFiresOnlyAtAnAdjacentEnemy) {
    Weapons();
    PutReactor(0, 0, 63, 10, 20, true); // forward observer
    Arm(0, 0, 2, 20);
    PutReactor(1, 1, 1, 12, 20);
    EXPECT_EQ(ReactToSighting(0, 1), 0);
    EXPECT_FALSE(FiredAt(0, 1));
    PlaceObject(1, 11, 20);
    ReactToSighting(0, 1);
    EXPECT_TRUE(FiredAt(0, 1));
}

// Shots at the same target keep counting for ranging; a new target starts again from 0.
TEST_F(ReactionTest, RangingCountKeptForTheSameTarget) {
    Weapons();
    PutReactor(0, 0, 1, 10, 20);
    Arm(0, 0, 2, 20);
    PutReactor(1, 1, 1, 13, 20);
    PutReactor(2, 1, 1, 13, 21);
    gUnit[0].fireOrder = 1;
    gUnit[0].rangingCount = 3;
    ReactToSighting(0, 1);
    EXPECT_TRUE(FiredAt(0, 1));
    EXPECT_GE(int(gUnit[0].rangingCount), 3) << "not started again (the shot itself may count one more)";
    ReactToSighting(0, 2);
    EXPECT_TRUE(FiredAt(0, 2));
    EXPECT_LE(int(gUnit[0].rangingCount), 1) << "started again from 0";
}

// Each refusal before any rule is also told apart by the test a caller may make beforehand.
TEST_F(ReactionTest, RefusalsBeforeAnyRule) {
    Weapons();
    PutReactor(0, 0, 1, 10, 20);
    Arm(0, 0, 2, 20);
    PutReactor(1, 1, 1, 13, 20);
    PutReactor(2, 0, 1, 13, 21);
    auto refuses = [](int16_t r, int16_t t) {
        EXPECT_TRUE(ReactionDeclinesAtOnce(r, t));
        return ReactToSighting(r, t);
    };
    EXPECT_FALSE(ReactionDeclinesAtOnce(0, 1)) << "an enemy in range";
    EXPECT_EQ(refuses(0, 2), 0) << "a friend";
    EXPECT_EQ(refuses(0, 999), 0);
    EXPECT_EQ(refuses(-1, 1), 0);
    gUnit[0].engageRange = 2;
    EXPECT_EQ(refuses(0, 1), 0) << "beyond its firing range";
    gUnit[0].engageRange = 30;
    gUnit[0].landingPending = 1;
    EXPECT_EQ(refuses(0, 1), 0) << "still under its parachute";
    gUnit[0].landingPending = 0;
    gUnit[0].carriedBy = 2;
    EXPECT_EQ(refuses(0, 1), 0) << "carried";
    gUnit[0].carriedBy = -1;
    PutReactor(3, 0, 44, 10, 22); // a fighter-bomber never reacts
    Arm(3, 0, 5, 20);
    EXPECT_EQ(refuses(3, 1), 0);
    EXPECT_FALSE(FiredAt(0, 1));
    EXPECT_FALSE(FiredAt(3, 1));
}

// Against a jet the weapon tested is the one the decision chose for the aircraft: an AA cannon
// engages, an autocannon does not.
TEST_F(ReactionTest, AutocannonHoldsFireAtJets) {
    Weapons();
    PutReactor(0, 0, 8, 10, 20).experience = 200; // flak, sure to be ready
    Arm(0, 0, 6, 20);
    PutReactor(1, 1, 44, 14, 20).altitude = 1;
    EXPECT_EQ(ReactToSighting(0, 1), 0);
    EXPECT_FALSE(FiredAt(0, 1));
    Arm(0, 0, 5, 20);
    ReactToSighting(0, 1);
    EXPECT_TRUE(FiredAt(0, 1));
}

TEST_F(ReactionTest, SlotChoices) {
    Weapons();
    PutReactor(0, 0, 1, 10, 20);
    Arm(0, 0, 2, 20); // rifle, range 8
    Arm(0, 1, 4, 5);  // LAW, range 20
    Arm(0, 2, 5, 0);  // AA cannon without rounds
    PutReactor(1, 1, 1, 13, 20);
    EXPECT_EQ(BestReactionSlot(0, 1), 1) << "the longest reach among slots with rounds";
    gUnit[0].weaponActive[1] = 0;
    EXPECT_EQ(BestReactionSlot(0, 1), 0);

    PutReactor(2, 1, 53, 15, 20).flying = 1; // a helicopter 5 hexes off
    EXPECT_EQ(BestAntiAircraftSlot(0, 2), 2) << "the AA cannon reaches farthest";
    gUnit[0].weapon[2] = -1;
    EXPECT_EQ(BestAntiAircraftSlot(0, 2), 0) << "a rifle of range above 2 at a helicopter within it";
    PlaceObject(2, 19, 20);
    EXPECT_EQ(BestAntiAircraftSlot(0, 2), -1) << "beyond the rifle's range";
}

} // namespace

// Reaction fire inside a sighting update, with the real fire orders: the chain stops at one
// reaction, a reactor that fired is given away by passing the word, friends that did not react lay
// smoke, and a filter widened by an attack answers the attacker.
#include <gtest/gtest.h>

#include "game/combat/fireorder.h"
#include "game/combat/opfirefilter.h"
#include "game/combat/reaction.h"
#include "game/combat/reactionfixture.h"
#include "game/combat/sightupdate.h"
#include "game/combat/wrecks.h"
#include "testkit/scripted_random.h"

namespace {

constexpr int16_t kMover = 0, kReactor = 1, kWatcher = 2, kFriend = 3;
constexpr int16_t kGun = 1, kAtgm = 2, kRifle = 3;

class ReactionChainTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetReactionBattle();
        gScenario.visibility = 30;
        gPref.PREF_SPOT0 = gPref.PREF_SPOT1 = 150;
        gUndoMove.unit = kNoUnit;
        WeaponRecord& gun = PutWeapon(kGun, 6, 2, 60, 30);
        gun.penetration[kAmmoAP] = 60;
        gun.kill[kAmmoHE] = 6;
        WeaponRecord& atgm = PutWeapon(kAtgm, 13, 4, 60, 40);
        atgm.sabotRange = 2;
        atgm.penetration[kAmmoHEAT] = 90;
        atgm.kill[kAmmoHE] = 8;
        PutWeapon(kRifle, 1, 1, 20, 8);
    }
    void TearDown() override { gDisplayDelays = 1; }

    UnitRecord& Tank(int16_t i, int16_t side, int16_t x, int16_t y, uint16_t formation) {
        UnitRecord& u = PutReactor(i, side, 13, x, y);
        for (int loc = 0; loc < kHitLocations; ++loc)
            u.armour[loc][kAmmoHE] = u.armour[loc][kAmmoAP] = u.armour[loc][kAmmoHEAT] = 5;
        u.formation = formation;
        u.speed = 6;
        u.experience = 90;
        Arm(i, 0, kGun, 40, 40);
        return u;
    }
};

// A tank moves into the sight of a missile team, which fires: the missile's flight starts a sighting
// update of its own inside the first, which does nothing, so the tanks of the mover's side that
// would answer the team do not fire in the middle of its shot.
TEST_F(ReactionChainTest, AReactionShotStartsNoFurtherReactions) {
    Tank(kMover, 0, 4, 20, 1);
    UnitRecord& team = PutReactor(kReactor, 1, 206, 26, 20);
    team.experience = 110;
    team.hullBearing = 180; // facing the mover
    Arm(kReactor, 0, kAtgm, 0, 0, 0, 20);
    Tank(kWatcher, 0, 14, 22, 2); // another formation: it only spots the team
    UpdateUnitSighting(kMover, kSightAfterMove, kSightSkipRouted);
    EXPECT_GT(int(team.shots[0]), 0) << "the team reacts and fires";
    EXPECT_NE(int(gUnit[kWatcher].fireOrder), kReactor) << "no reaction to the reaction shot";
    EXPECT_NE(int(gUnit[kMover].fireOrder), kReactor);
    EXPECT_EQ(gSightingUpdateActive, 0);
    // The watcher would have answered the team had it been asked.
    gUnit[kWatcher].shots[0] = 0;
    EXPECT_EQ(ReactToSighting(kWatcher, kReactor), 1);
}

// A missile fired outside any sighting update flies long enough for the enemy to answer its
// launcher: the answer is a shot of its own, and the missile's hit is still the launcher's.
TEST_F(ReactionChainTest, AnAnswerDuringAMissilesFlightLeavesTheShotItsFirer) {
    int answered = 0;
    for (uint32_t seed = 1; seed <= 60 && answered < 3; ++seed) {
        SetUp();
        SeedRandom(seed);
        Tank(kMover, 0, 4, 20, 1);
        UnitRecord& team = PutReactor(kReactor, 1, 206, 26, 20);
        team.experience = 110;
        team.hullBearing = 180;
        Arm(kReactor, 0, kAtgm, 0, 0, 0, 20);
        team.fireOrder = kMover;
        UnitRecord& watcher = Tank(kWatcher, 0, 14, 22, 2);
        watcher.experience = 200;
        gUnitFired = 0;
        FireWeapon(kReactor, -1);
        if (watcher.shots[0] == 0) continue;
        ++answered;
        EXPECT_EQ(gFiringUnit, kReactor) << "seed " << seed;
        EXPECT_EQ(gUnitFired, 1) << "seed " << seed;
        EXPECT_GT(int(team.fireSignature), 0) << "the missile counted as the team's first open shot";
    }
    EXPECT_GT(answered, 0);
}

// The reaction result is 1 exactly when a slot fired: a reactor that fired is given away to the
// mover's side by passing the word; a friend of the mover that sees it and does not fire itself
// lays smoke toward it, a friend that fires does not.
TEST_F(ReactionChainTest, PassingTheWordAfterAShot) {
    Tank(kMover, 0, 10, 20, 1);
    UnitRecord& gun = Tank(kReactor, 1, 17, 20, 5);
    gun.hullBearing = gun.turretBearing = 180;
    gLoc[kReactor].hidden = 1;
    gLoc[kObjIdTagFirst + kReactor].hidden = 1;
    UnitRecord& smoker = Tank(kFriend, 0, 10, 22, 1);
    smoker.engageRange = 0; // it will not react at this distance
    smoker.smokeAmmo = 5;
    PutWeapon(4, 7, 5, 40, 30); // a heavy gun: the smoke screen's weapon
    Arm(kFriend, 0, 4, 20);
    UpdateUnitSighting(kMover, kSightAfterMove, kSightSkipRouted);
    ASSERT_GT(int(gun.shots[0]), 0) << "the gun reacts and fires";
    EXPECT_EQ(gLoc[kReactor].hidden, 0) << "the shot gives it away to the mover's side";
    EXPECT_EQ(gLosList[kFriend][kReactor], 1);
    EXPECT_EQ(int(smoker.fireOrder), 1003) << "the friend that did not fire lays smoke";
    EXPECT_EQ(int(smoker.targetX), ((10 + 17) / 2 + 17) / 2);
}

// With fire that reveals no reaction firer, the word is passed only when the computer plays the
// mover's side (or both): otherwise the reactor stays unseen by the mover's friends, and no friend
// lays smoke toward it.
TEST_F(ReactionChainTest, TheWordIsPassedUnderHiddenFireOnlyForTheComputer) {
    for (uint16_t computer : {2, 1, 0, 3}) {
        SetUp();
        gFireRevealOff = 1;
        gCompSide = computer;
        Tank(kMover, 0, 10, 20, 1);
        UnitRecord& gun = Tank(kReactor, 1, 17, 20, 5);
        gun.hullBearing = gun.turretBearing = 180;
        gLoc[kReactor].hidden = 1;
        UnitRecord& smoker = Tank(kFriend, 0, 10, 22, 1);
        smoker.engageRange = 0;
        smoker.smokeAmmo = 5;
        PutWeapon(4, 7, 5, 40, 30);
        Arm(kFriend, 0, 4, 20);
        UpdateUnitSighting(kMover, kSightAfterMove, kSightSkipRouted);
        ASSERT_GT(int(gun.shots[0]), 0) << computer;
        const bool passed = computer == 0 || computer == 3;
        EXPECT_EQ(gLosList[kFriend][kReactor], passed ? 1 : 0) << computer;
        EXPECT_EQ(int(smoker.fireOrder) == 1003, passed) << computer;
    }
    gFireRevealOff = 0;
}

// A friend lays smoke toward a reactor only after a shot from more than 5 hexes.
TEST_F(ReactionChainTest, NoSmokeAfterAShotFromCloseBy) {
    Tank(kMover, 0, 10, 20, 1);
    UnitRecord& gun = Tank(kReactor, 1, 15, 20, 5);
    gun.hullBearing = gun.turretBearing = 180;
    gLoc[kReactor].hidden = 1;
    UnitRecord& smoker = Tank(kFriend, 0, 10, 23, 1);
    smoker.engageRange = 0;
    smoker.smokeAmmo = 5;
    PutWeapon(4, 7, 5, 40, 30);
    Arm(kFriend, 0, 4, 20);
    UpdateUnitSighting(kMover, kSightAfterMove, kSightSkipRouted);
    ASSERT_GT(int(gun.shots[0]), 0);
    EXPECT_EQ(gShotRange, 5);
    EXPECT_EQ(gLosList[kFriend][kReactor], 1) << "the word is passed";
    EXPECT_EQ(int(smoker.fireOrder), kNoFireOrder) << "but no smoke is laid";
}

// A stand-off aircraft is seen at range 50 by a radar, however far its sight would reach.
TEST_F(ReactionChainTest, ARadarSeesAStandOffAircraftAtFifty) {
    for (uint8_t fireControl : {100, 99}) {
        SetUp();
        gScenario.visibility = 3;
        UnitRecord& bomber = PutReactor(kMover, 0, 62, 5, 20); // spotted before: nothing conceals it
        bomber.flying = 1;
        bomber.altitude = 500;
        UnitRecord& radar = PutReactor(kReactor, 1, 22, 35, 20);
        radar.fireControl = fireControl;
        radar.vision = 2;
        gStandoffAttack = 1;
        UpdateUnitSighting(kMover, kSightAfterMove, kSightSkipRouted);
        gStandoffAttack = 0;
        EXPECT_EQ(gLosList[kReactor][kMover], fireControl >= 100 ? 1 : 0) << int(fireControl);
        EXPECT_EQ(gLoc[kMover].hidden, fireControl >= 100 ? 0 : 1) << int(fireControl);
    }
}

// A reactor whose fire order does not fire (a bunker's gun that cannot bear) reacts with 0 and stays
// hidden.
TEST_F(ReactionChainTest, AReactorThatDoesNotFireStaysHidden) {
    Tank(kMover, 0, 10, 20, 1);
    UnitRecord& gun = Tank(kReactor, 1, 17, 20, 5);
    gun.unitClass = kClassFortifications;
    gun.hullBearing = 0; // facing away, without a turret
    gLoc[kReactor].hidden = 1;
    gLoc[kObjIdTagFirst + kReactor].hidden = 1;
    UpdateUnitSighting(kMover, kSightAfterMove, kSightSkipRouted);
    EXPECT_EQ(int(gun.shots[0]), 0);
    EXPECT_EQ(gLoc[kReactor].hidden, 1) << "nothing gave it away";
    EXPECT_EQ(ReactToSighting(kReactor, kMover), 0);
}

// A tank fired upon by a tank whose gun gets through its armour widens its filter's armour limits and
// range to take the attacker in, and answers it at the next sighting.
TEST_F(ReactionChainTest, FilterWidenedByAnArmouredAttackerAnswersIt) {
    UnitRecord& attacker = Tank(kMover, 0, 10, 20, 1);
    attacker.armour[kHitHullFront][kAmmoAP] = 14;
    Tank(kReactor, 1, 20, 20, 5);
    OpFireFilterRecord& f = ActiveFilter(kReactor);
    f.afvRange = 5;
    f.armourMin = 6;
    f.armourMax = 10;
    EXPECT_EQ(ReactToSighting(kReactor, kMover), 0) << "beyond its armour limits and range";
    gShotAmmoKind = kAmmoHE;
    AdaptOpFireFilter(kReactor, kMover, 10, kGun);
    EXPECT_EQ(f.afvRange, 5) << "an HE shot tells nothing about the attacker's gun";
    gShotAmmoKind = kAmmoAP;
    AdaptOpFireFilter(kReactor, kMover, 10, kGun);
    EXPECT_EQ(f.afvRange, 11);
    EXPECT_EQ(f.armourMin, 6);
    EXPECT_EQ(f.armourMax, 14);
    ReactToSighting(kReactor, kMover);
    EXPECT_EQ(int(gUnit[kReactor].fireOrder), kMover);
}

// An abandoned vehicle overrun by an enemy in good order is marked destroyed and gets its wreck,
// and nothing more: no loss is booked, its carried charges stay in the hulk, the overrunning squad
// is untouched and the only draws are the two of the wreck's shapes.
TEST_F(ReactionChainTest, OverrunAbandonedVehicleIsMarkedDestroyed) {
    UnitRecord& hulk = Tank(kReactor, 1, 10, 20, 5);
    hulk.status = kStatusAbandoned;
    hulk.cost = 140;
    hulk.damage = 3;
    hulk.men = 0;
    gLoc[kReactor].hidden = 1;
    PutWeapon(5, 25, 8, 1, 1).kill[kAmmoHE] = 40; // demolition charges
    Arm(kReactor, 1, 5, 4);
    UnitRecord& squad = PutReactor(kMover, 0, 1, 10, 20);
    {
        testkit::ScriptedRandom r({testkit::Below(3, 2), testkit::Below(3, 0)});
        DestroyOverrunAbandoned();
        EXPECT_EQ(r.Errors(), "");
    }
    EXPECT_EQ(hulk.status, kStatusDestroyed);
    EXPECT_EQ(gLoc[kReactor].hidden, 0);
    EXPECT_EQ(int(hulk.damage), 3) << "no loss is booked";
    EXPECT_EQ(hulk.ammo[1][kAmmoHE], 4) << "the charges did not go off";
    EXPECT_TRUE(gLoc[kReactor].x == 10 && gLoc[kReactor].y == 20) << "the hulk stays on its hex";
    const MapObjectRecord& wreck = gLoc[kObjWreckFirst + kReactor];
    EXPECT_TRUE(wreck.x == 10 && wreck.y == 20);
    EXPECT_EQ(int(wreck.shape0), 1469);
    EXPECT_EQ(int(wreck.shape1), 1467);
    EXPECT_EQ(squad.men, 5);
    EXPECT_EQ(squad.status, kStatusReady);
    EXPECT_EQ(squad.suppression, 0);
}

} // namespace

/*
 * Checks FireWeapon by building a small battlefield in the global unit, location and weapon
 * tables, calling it for one firer, and comparing the result code and the globals it leaves
 * behind. The fixture helpers fill the records, the order in the firer's record picks the target,
 * and the call reads everything from that shared state. Because the state is global, the tables
 * have to be reset and the weapons put back before a new scene is built. Random draws are either
 * seeded for each trial or answered by a hook where a result must not depend on luck.
 */
#include "game/combat/fireorder.h"

#include <gtest/gtest.h>

#include <functional>

#include "game/combat/firefixture.h"

namespace {

using namespace firetest;

// Weapons of the table: index, class, warhead, accuracy, range.
enum : int16_t {
    kRifle0 = 0, // a rifle at weapon index 0
    kRifle = 1,
    kTankGun = 2,
    kCoaxMg = 3,
    kAtgm = 4,
    kFlame = 5,
    kAaMg = 6,
    kMortar = 7,
    kCluster = 8,
    kBombs = 9,
    kCharge = 10,
    kLongGun = 11,
};
constexpr int16_t kFirer = 5; // not unit slot 0: every rule applies to every firer
constexpr int16_t kTarget = 1;

// SetUp gives each test reset tables and the same weapons, so a test only places its units, arms
// them and sets an order.
class FireOrderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetFire();
        Weapons();
    }
    // The hooks are global pointers; one left set would go on answering draws in whichever test
    // runs next.
    void TearDown() override {
        gRandomHook = nullptr;
        gTextDrawHook = nullptr;
    }
    // PutWeapon returns the record it filled, so kill and penetration values are added by
    // ammunition kind. A kind that gets no value here is one the tests do not rely on.
    static void Weapons() {
        PutWeapon(kRifle0, 1, 1, 40, 6).kill[kAmmoHE] = 4;
        PutWeapon(kRifle, 1, 1, 40, 6).kill[kAmmoHE] = 4;
        WeaponRecord& gun = PutWeapon(kTankGun, 6, 4, 50, 40);
        gun.penetration[kAmmoHE] = 6;
        gun.penetration[kAmmoAP] = 20;
        gun.kill[kAmmoHE] = 14;
        PutWeapon(kCoaxMg, 5, 1, 40, 16).kill[kAmmoHE] = 7;
        WeaponRecord& atgm = PutWeapon(kAtgm, 13, 4, 60, 40);
        // The minimum range case below depends on this value: it puts the target two hexes away,
        // inside the 3 given here.
        atgm.sabotRange = 3;
        atgm.penetration[kAmmoHEAT] = 60;
        PutWeapon(kFlame, 9, 2, 40, 2).kill[kAmmoHE] = 10;
        PutWeapon(kAaMg, 4, 1, 50, 10).kill[kAmmoHE] = 8;
        PutWeapon(kMortar, 3, 3, 30, 30).kill[kAmmoHE] = 12;
        PutWeapon(kCluster, 14, 2, 30, 30).kill[kAmmoHE] = 10;
        PutWeapon(kBombs, 11, 6, 30, 1).kill[kAmmoHE] = 22;
        PutWeapon(kCharge, 25, 4, 30, 1).kill[kAmmoHE] = 20;
        PutWeapon(kLongGun, 7, 6, 60, 255).kill[kAmmoHE] = 20;
    }
    // The default firer: a tank at (20, 20) facing east, with HE and AP for its gun; the default
    // target: a rifle squad three hexes east.
    static UnitRecord& Tank(int16_t i, int16_t side, int16_t x, int16_t y) {
        UnitRecord& t = PutUnit(i, side, 13, x, y);
        t.rateOfFire = 8;
        t.armour[kHitHullSideA][kAmmoAP] = 6;
        t.armour[kHitHullRear][kAmmoAP] = 4;
        // A shape other than kNoShape lets the gun bear without the hull; cases that need a firer
        // tied to its hull line overwrite it.
        gLoc[i].shape1 = 100;
        return t;
    }
    static UnitRecord& Squad(int16_t i, int16_t side, int16_t x, int16_t y) {
        UnitRecord& s = PutUnit(i, side, 68, x, y);
        s.men = 9;
        s.rateOfFire = 10;
        return s;
    }
};

// One case of the result table: setUp builds the scene, want is the code expected from FireWeapon,
// and shots is handed over as its second argument, -1 unless the case names a number.
struct Row {
    const char* what;
    std::function<void()> setUp;
    int16_t want;
    int16_t shots = -1;
};

TEST_F(FireOrderTest, ResultCodes) {
    // Base scene for most cases: it succeeds in arming, placing and ordering, and each case then
    // spoils one condition, so the code returned can be put down to that condition.
    auto tankAtSquad = [](int16_t distance = 3) {
        UnitRecord& f = Tank(kFirer, 0, 20, 20);
        Arm(kFirer, 0, kTankGun, 10, 10);
        Squad(kTarget, 1, int16_t(20 + distance), 20);
        f.fireOrder = kTarget;
        // A plain return would deduce a UnitRecord by value, and the changes a case makes would go
        // to a copy instead of the entry in gUnit.
        return std::ref(f);
    };
    // The squad has only a rifle in slot 0; cases that need a second weapon arm slot 1 afterwards.
    auto squadAt = [](int16_t distance, bool tankTarget = false) {
        UnitRecord& f = Squad(kFirer, 0, 20, 20);
        Arm(kFirer, 0, kRifle, 20);
        if (tankTarget)
            Tank(kTarget, 1, int16_t(20 + distance), 20);
        else
            Squad(kTarget, 1, int16_t(20 + distance), 20);
        f.fireOrder = kTarget;
        return std::ref(f);
    };
    const Row rows[] = {
        {"hex order 65535 is no order", [&] {
             UnitRecord& f = tankAtSquad();
             // With this order the target hex is ignored, although 10, 10 would be a usable one.
             // The next case differs in that the order is kNoFireOrder and the target bytes are 0,
             // which is judged as a hex on the edge.
             f.fireOrder = kNoFireOrder;
             f.targetX = f.targetY = 10;
         }, kFireNoOrder},
        {"no order with target bytes 0", [&] { tankAtSquad().get().fireOrder = kNoFireOrder; }, kFireHexOnEdge},
        {"a fixed-wing target already going down", [&] {
             tankAtSquad();
             // The aircraft takes over the squad's index, so the firer's order still names it.
             PutUnit(kTarget, 1, 44, 23, 20);
         }, kFireBadFirer},
        {"a friend, whoever fires", [&] {
             tankAtSquad();
             gUnit[kTarget].side = 0;
         }, kFireFriendlyTarget},
        {"a hex order on the outer ring", [&] {
             UnitRecord& f = tankAtSquad();
             // Order values above the unit indexes are mission codes; for these the aim comes from
             // targetX and targetY, not from a unit.
             f.fireOrder = 1001;
             f.targetX = 0;
             f.targetY = 10;
         }, kFireHexOnEdge},
        {"AP only against infantry", [&] {
             tankAtSquad();
             Arm(kFirer, 0, kTankGun, 0, 10);
         }, kFireSoftNeedsHE},
        {"infantry next to a tank assault it", [&] { squadAt(1, true).get().morale = 80; }, kFireCloseAssault},
        {"a fortification cannot turn", [&] {
             UnitRecord& f = tankAtSquad();
             f.unitClass = kClassFortifications;
             // Without a shape the weapon depends on the hull line, and a bearing of 180 does not
             // face a target due east. A tank in the same position gets kFireCannotBearHull
             // instead, so the class decides which code is returned.
             gLoc[kFirer].shape1 = kNoShape;
             f.hullBearing = 180;
         }, kFireFortArc},
        {"a planned-mission code nobody sets", [&] {
             UnitRecord& f = tankAtSquad();
             f.fireOrder = 1005;
             f.targetX = f.targetY = 22;
         }, kFireBadHexOrder},
        {"a bombardment with its delay still running", [&] {
             UnitRecord& f = tankAtSquad();
             f.fireOrder = 1001;
             f.targetX = f.targetY = 22;
             f.missionTimer = 2;
         }, kFireBadHexOrder},
        {"infantry smoke two hexes away", [&] {
             UnitRecord& f = squadAt(3);
             f.smokeAmmo = 2;
             f.fireOrder = 1003;
             f.targetX = 22;
             f.targetY = 20;
         }, kFireBadHexOrder},
        {"an unseen target, even for a gun of unlimited range", [&] {
             // Fifteen hexes is far within the gun's range of 255, so the refusal can only come
             // from sight.
             tankAtSquad(15);
             Arm(kFirer, 0, kLongGun, 10);
         }, kFireCannotSee},
        {"flame at a helicopter", [&] {
             // Two hexes is the full range of the flame weapon, so reach is not what stops the
             // shot.
             UnitRecord& f = tankAtSquad(2);
             Arm(kFirer, 0, kFlame, 10);
             UnitRecord& h = PutUnit(kTarget, 1, 53, 22, 20);
             h.flying = 1;
             h.altitude = 0; // landed: flame may engage it, and then refuses to
             f.fireOrder = kTarget;
         }, kFireFlameAtAircraft},
        {"infantry smoke from a second slot", [&] {
             UnitRecord& f = squadAt(1);
             // The squad is next to its smoke hex and has smoke left; the weapon in the second
             // slot is the only thing that spoils the order.
             Arm(kFirer, 1, kTankGun, 5);
             f.smokeAmmo = 2;
             f.fireOrder = 1003;
             f.targetX = 21;
             f.targetY = 20;
         }, kFireSmokeFirstSlotOnly},
        {"a retreating firer", [&] { tankAtSquad().get().status = kStatusRetreating; }, kFireFirerBroken},
        {"no shots left this turn (a level bomber has 9 for the survey)", [&] {
             UnitRecord& f = tankAtSquad();
             f.unitClass = 62;
             f.fireSignature = 30;
         }, kFireNoShots},
        {"smoke beyond every weapon", [&] {
             UnitRecord& f = tankAtSquad();
             f.smokeAmmo = 2;
             f.fireOrder = 1003;
             // The map limit is raised so that x = 70 does not count as an edge hex. The distance
             // is then 50 hexes against the tank gun's 40.
             gMaxX = 80;
             f.targetX = 70;
             f.targetY = 20;
         }, kFireBeyondRange},
        {"no rounds at all", [&] {
             tankAtSquad();
             Arm(kFirer, 0, kTankGun, 0, 0);
         }, kFireNoSuitableAmmo},
        {"a strike fighter's smoke out of reach", [&] {
             UnitRecord& f = PutUnit(kFirer, 0, 44, 20, 20);
             // The bombs reach one hex and the smoke is wanted five hexes away.
             Arm(kFirer, 0, kBombs, 2);
             f.smokeAmmo = 2;
             f.fireOrder = 1003;
             f.targetX = 25;
             f.targetY = 20;
         }, kFireFighterBeyondRange},
        {"a reinforcement not yet arrived", [&] { tankAtSquad().get().reinforceTurn = 3; }, kFireNotArrived},
        {"charges under area fire", [&] {
             squadAt(3);
             Arm(kFirer, 1, kCharge, 1);
             // Without this flag the same squad and charge end in kFireChargesDetonated, which a
             // later case checks.
             gAreaFireFlag = 1;
         }, kFireChargesRefused},
        {"a charge without a radio", [&] {
             UnitRecord& f = tankAtSquad();
             f.unitClass = kClassDemolition;
         }, kFireDemolitionNoRadio},
        {"a charge out of contact", [&] {
             UnitRecord& f = tankAtSquad();
             f.unitClass = kClassDemolition;
             // A radio carries the charge one check further than the case before: the refusal is
             // now about contact.
             f.radio = 1;
         }, kFireDemolitionNoLink},
        {"charges set off", [&] {
             squadAt(3);
             Arm(kFirer, 1, kCharge, 1);
         }, kFireChargesDetonated},
        {"one slot chosen, another slot armed (weapon 0)", [&] {
             squadAt(3);
             // Slot choices count from 1, so choice 3 means armament index 2, which is empty here.
             // With weapon index 0 in the armed slot the result is kFireNothing; the next case
             // keeps the rifle at index 1 and gets kFireOutOfRange.
             Arm(kFirer, 0, kRifle0, 20);
             gWeaponSlotChoice = 3;
         }, kFireNothing},
        {"one slot chosen, another slot armed", [&] {
             squadAt(3);
             gWeaponSlotChoice = 3;
         }, kFireOutOfRange},
        {"a guided missile inside its minimum range", [&] {
             UnitRecord& f = Tank(kFirer, 0, 20, 20);
             Arm(kFirer, 0, kTankGun, 10, 10);
             Arm(kFirer, 1, kAtgm, 0, 0, 0, 4);
             Tank(kTarget, 1, 22, 20);
             f.fireOrder = kTarget;
         }, kFireInsideMinimum},
        {"slot 4 out of its arc", [&] {
             UnitRecord& f = Tank(kFirer, 0, 20, 20);
             // Armament index 3 is slot 4, and it is the only slot armed, so no other weapon can
             // fire and hide the refusal.
             Arm(kFirer, 3, kCoaxMg, 20);
             f.hullBearing = 180;
             Squad(kTarget, 1, 25, 20);
             f.fireOrder = kTarget;
         }, kFireCannotBearSlot4},
        {"no turret and the target off the hull's line", [&] {
             UnitRecord& f = tankAtSquad();
             // All three settings matter: no shape ties the gun to the hull, the bearing points it
             // away from the target, and the speed of 0 belongs to a firer that stays as it
             // stands.
             gLoc[kFirer].shape1 = kNoShape;
             f.hullBearing = 180;
             f.speed = 0;
         }, kFireCannotBearHull},
        {"cluster munitions", [&] {
             tankAtSquad();
             Arm(kFirer, 0, kCluster, 4);
         }, kFireMinesOrHeldFire},
        {"a pinned firer's light AA weapon", [&] {
             // This case asks for a single shot instead of passing -1.
             UnitRecord& f = tankAtSquad();
             Arm(kFirer, 0, kAaMg, 20);
             f.status = kStatusPinned;
         }, kFirePinnedAa, 1},
        {"a target without men", [&] { tankAtSquad().get(); gUnit[kTarget].men = 0; }, kFireTargetNoMen},
        {"a strike fighter's gun too close", [&] {
             UnitRecord& f = PutUnit(kFirer, 0, 44, 20, 20);
             // The gun would reach 40 hexes; the target is refused because it is only one hex
             // away.
             Arm(kFirer, 0, kTankGun, 10);
             Squad(kTarget, 1, 21, 20);
             f.fireOrder = kTarget;
         }, int16_t(kFireAircraftTooClose + 0)},
        {"a slot that cannot take part in a stand-off attack", [&] {
             tankAtSquad();
             gStandoffAttack = 1;
         }, int16_t(kFireNotStandoff + 0)},
        {"a strike fighter's bombs at a helicopter", [&] {
             UnitRecord& f = PutUnit(kFirer, 0, 44, 20, 20);
             // The helicopter is one hex away, which the bombs can reach, so the refusal comes
             // from the pairing of weapon and target.
             Arm(kFirer, 0, kBombs, 2);
             UnitRecord& h = PutUnit(kTarget, 1, 53, 21, 20);
             h.flying = 1;
             h.altitude = 1;
             f.fireOrder = kTarget;
         }, int16_t(kFireAircraftShortWeapon + 0)},
        {"a bombardment", [&] {
             UnitRecord& f = tankAtSquad();
             // The mortar's range of 30 covers the hex at 24, 24 and missionTimer is not set,
             // unlike in the case with the running delay.
             Arm(kFirer, 0, kMortar, 10);
             f.fireOrder = 1001;
             f.targetX = f.targetY = 24;
         }, kFireBombarded},
        {"gun fire", [&] { squadAt(3); }, kFireGunFire},
        {"fire at armour", [&] {
             UnitRecord& f = Tank(kFirer, 0, 20, 20);
             Arm(kFirer, 0, kTankGun, 10, 10);
             Tank(kTarget, 1, 23, 20);
             f.fireOrder = kTarget;
         }, kFirePrecise},
        {"smoke", [&] {
             UnitRecord& f = tankAtSquad();
             f.smokeAmmo = 3;
             f.fireOrder = 1003;
             f.targetX = 23;
             f.targetY = 20;
         }, kFireSmoke},
    };
    for (const Row& row : rows) {
        // SetUp runs once for the whole test, but every case changes the globals, so each starts
        // from fresh tables.
        ResetFire();
        Weapons();
        // The count starts again from nothing, and placing the units must bring it above kFirer,
        // since a firer at or beyond the count is refused as kFireBadFirer.
        gUnitCount = 0;
        row.setUp();
        gUnitFired = 1; // left by an earlier call: every exit says what this call did
        EXPECT_EQ(FireWeapon(kFirer, row.shots), row.want) << row.what;
        // For these codes the call ends without a weapon slot having fired, so the 1 planted above
        // must have been cleared. The other codes are not checked for the flag.
        const bool noSlotFired = row.want == kFireChargesDetonated || row.want == kFireChargesRefused ||
                                 row.want == kFireDemolitionNoRadio || row.want == kFireDemolitionNoLink ||
                                 row.want == kFireFirerBroken || row.want == kFireNotArrived;
        if (noSlotFired) {
            EXPECT_EQ(gUnitFired, 0) << row.what;
        }
    }
    // The firer must be a unit below the unit count.
    ResetFire();
    Weapons();
    tankAtSquad();
    // The highest index placed is 5, so 7 lies beyond the units in play.
    EXPECT_EQ(FireWeapon(7, -1), kFireBadFirer);
    // A firer whose slot is not in use is refused after the other checks.
    gUnit[kFirer].inUse = 0;
    EXPECT_EQ(FireWeapon(kFirer, 1), kFireSlotNotInUse);
}

TEST_F(FireOrderTest, TheTargetBreakingOffStopsTheLaterSlots) {
    // Every draw high but RandomOneTo at 1: the firer panics at close quarters and stops firing.
    RandomHookScope hook([](RandomDraw kind, int32_t bound) -> int32_t {
        // A bound of 0 would make the answer below -1, which no draw can return.
        if (bound == 0) return 0;
        return kind == RandomDraw::OneTo ? 1 : bound - 1;
    });
    UnitRecord& f = Tank(kFirer, 0, 20, 20);
    // Two identical weapons are armed so that a later slot is still waiting when the first one
    // ends the fight.
    Arm(kFirer, 0, kCoaxMg, 20);
    Arm(kFirer, 1, kCoaxMg, 20);
    Squad(kTarget, 1, 21, 20);
    f.fireOrder = kTarget;
    EXPECT_EQ(FireWeapon(kFirer, -1), kFireTargetBrokeOff);
}

// The survey counts a slot only within its reach, so the ammunition check refuses a bombardment
// that no weapon reaches before the range could be cut.
TEST_F(FireOrderTest, ABombardmentBeyondEveryWeaponFindsNoRounds) {
    UnitRecord& f = Tank(kFirer, 0, 2, 20);
    Arm(kFirer, 0, kMortar, 10);
    f.fireOrder = 1001;
    // The distance is 38 - 2 = 36 hexes, beyond the mortar's 30; with x = 30 it is 28 and the same
    // rounds are found.
    f.targetX = 38;
    f.targetY = 20;
    EXPECT_EQ(FireWeapon(kFirer, -1), kFireNoSuitableAmmo);
    // Set again so that the second call does not depend on what the refused one left in the order.
    f.fireOrder = 1001;
    f.targetX = 30;
    EXPECT_EQ(FireWeapon(kFirer, -1), kFireBombarded);
}

TEST_F(FireOrderTest, TheChosenSlotAloneFiresAndNoAssaultIsMade) {
    UnitRecord& f = Squad(kFirer, 0, 20, 20);
    // Morale and distance match the close assault case, so only the slot choice keeps the squad
    // from assaulting.
    f.morale = 80;
    Arm(kFirer, 0, kRifle, 20);
    Arm(kFirer, 1, kTankGun, 10, 10);
    Tank(kTarget, 1, 21, 20);
    f.fireOrder = kTarget;
    // Choice 2 is armament index 1, the tank gun; index 0 is the rifle, whose shots are checked
    // below.
    gWeaponSlotChoice = 2;
    EXPECT_EQ(FireWeapon(kFirer, -1), kFirePrecise) << "only the gun of slot 2 fires, at the tank";
    EXPECT_EQ(int(f.shots[0]), 0) << "the rifle of slot 1 is left out";
    EXPECT_FALSE(gCombatOccurred == 0);
}

TEST_F(FireOrderTest, OneShotClearsTheUndoAndSetsTheFireState) {
    UnitRecord& f = Squad(kFirer, 0, 20, 20);
    Arm(kFirer, 0, kRifle, 20);
    Squad(kTarget, 1, 23, 20);
    f.fireOrder = kTarget;
    // The firer is entered as the undoable move first, so that 0xFFFF afterwards proves the shot
    // cleared it.
    gUndoMove.unit = kFirer;
    EXPECT_EQ(FireWeapon(kFirer, -1), kFireGunFire);
    EXPECT_EQ(int(gUndoMove.unit), 0xFFFF);
    EXPECT_EQ(gUnitFired, 1);
    EXPECT_EQ(gCombatOccurred, 1);
    EXPECT_EQ(gFiringUnit, kFirer);
    EXPECT_EQ(int(f.fireOrder), kTarget) << "the order stays for later shots";
}

// Counts destroyed charges over 2000 seeded trials. The tolerance of 0.035 allows about 730 to 870
// of them, roughly three standard deviations around 800, and fixed seeds make the outcome
// repeatable.
TEST_F(FireOrderTest, ASnipersRifleBreaksADemolitionChargeFourTimesInTen) {
    int broken = 0;
    const int trials = 2000;
    for (int i = 0; i < trials; ++i) {
        ResetFire();
        SeedTrial(uint32_t(i));
        Weapons();
        // Has to follow Weapons(), which writes the rifle's record anew in each trial.
        gWeaponTable[kRifle].penetration[kAmmoHE] = 2;
        UnitRecord& f = PutUnit(kFirer, 0, 45, 20, 20);
        f.rateOfFire = 10;
        Arm(kFirer, 0, kRifle, 20);
        UnitRecord& c = PutUnit(kTarget, 1, kClassDemolition, 23, 20);
        c.men = 20; // the rifle's own hits never finish it
        c.crewed = 0;
        Arm(kTarget, 0, kCharge, 1);
        f.fireOrder = kTarget;
        FireWeapon(kFirer, -1);
        if (c.status == kStatusDestroyed) ++broken;
    }
    EXPECT_NEAR(double(broken) / trials, 0.40, 0.035);
}

// The name is searched for the lower-case word anywhere inside it, and a null name counts as no
// match.
TEST_F(FireOrderTest, NamesAreMatchedWithoutRegardToCase) {
    EXPECT_TRUE(NameContains("M47 Dragon", "dragon"));
    EXPECT_TRUE(NameContains("DRAGON", "dragon"));
    EXPECT_FALSE(NameContains("TOW", "dragon"));
    EXPECT_FALSE(NameContains(nullptr, "dragon"));
}

} // namespace

#include "game/ai/targetchoice.h"

#include <gtest/gtest.h>

#include "game/combat/combatfixture.h"
#include "game/common/battlestate.h"

namespace {

constexpr uint8_t kInfantry = 1, kMachinegun = 4, kFieldGun = 9, kMediumTank = 13, kTruck = 27, kCrew = 54,
                  kApc = 25;
constexpr int16_t kRifle = 1, kAtgm = 2, kTankGun = 3, kHeavyMg = 4;

class TargetChoiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetCombat();
        PutWeapon(kRifle, 1, 1, 40, 6);
        PutWeapon(kAtgm, 13, 4, 70, 40);
    }
    // The firer sees the unit.
    static void Sees(int16_t firer, int16_t unit) { gLosList[firer][unit] = 1; }
};

// Infantry without crewed weapons rates a gun crew close by at (10 - d) x 11; a gun rates foot
// soldiers at 8 - d, 25 more when they carry an anti-tank missile.
TEST_F(TargetChoiceTest, FootAndGunCrewsRateEachOtherByDistance) {
    PutUnit(0, 0, kInfantry, 10, 10);
    PutUnit(1, 1, kFieldGun, 13, 10);
    Sees(0, 1);
    EXPECT_EQ(ChooseDirectFireTarget(0, 10), 77);
    EXPECT_EQ(+gUnit[0].fireOrder, 1);

    PutUnit(2, 0, kFieldGun, 10, 20);
    PutUnit(3, 1, kInfantry, 14, 20);
    Sees(2, 3);
    EXPECT_EQ(ChooseDirectFireTarget(2, 10), 4);
    Arm(3, 0, kAtgm, 2);
    EXPECT_EQ(ChooseDirectFireTarget(2, 10), 29);
    EXPECT_EQ(+gUnit[2].fireOrder, 3);
    gUnit[3].status = kStatusRouted;
    EXPECT_EQ(ChooseDirectFireTarget(2, 10), -1) << "a routed foot target is not worth a gun";
    EXPECT_EQ(+gUnit[2].fireOrder, kNoFireOrder);
}

TEST_F(TargetChoiceTest, BeyondTenHexesACrewIsWorthNothingAndTiesGoToTheLowestIndex) {
    PutUnit(0, 0, kInfantry, 10, 10);
    PutUnit(5, 1, kFieldGun, 22, 10);
    Sees(0, 5);
    EXPECT_EQ(ChooseDirectFireTarget(0, 10), -1);
    EXPECT_EQ(+gUnit[0].fireOrder, kNoFireOrder);
    PutUnit(3, 1, kFieldGun, 12, 11);
    PutUnit(2, 1, kFieldGun, 12, 9);
    Sees(0, 3);
    Sees(0, 2);
    EXPECT_EQ(ChooseDirectFireTarget(0, 10), 77); // both three hexes away
    EXPECT_EQ(+gUnit[0].fireOrder, 2);
}

TEST_F(TargetChoiceTest, UnseenEdgeOffMapAndOwnUnitsAreNeverChosen) {
    PutUnit(0, 0, kInfantry, 10, 10);
    PutUnit(1, 1, kFieldGun, 12, 10); // not seen
    PutUnit(2, 1, kFieldGun, 0, 11);  // on the outer column
    PutUnit(3, 0, kFieldGun, 11, 10); // own side
    PutUnit(4, 1, kFieldGun, 11, 12);
    gUnit[4].offMap = 1; // off-map support
    for (int16_t t = 2; t <= 4; ++t)
        Sees(0, t);
    EXPECT_EQ(ChooseDirectFireTarget(0, 10), -1);
    // A firer on the outer row chooses nothing either.
    PutUnit(6, 1, kFieldGun, 12, 2);
    PutUnit(7, 0, kInfantry, 12, 0);
    Sees(7, 6);
    EXPECT_EQ(ChooseDirectFireTarget(7, 10), -1);
}

// Early passes: a crew beyond 2 hexes is ignored in every pass, an empty unarmed truck until pass 8,
// and armour leaves soft targets beyond 5 hexes for pass 3 unless they carry anti-tank missiles.
TEST_F(TargetChoiceTest, EarlyPassesLeaveCrewsEmptyTrucksAndFarSoftTargets) {
    PutUnit(0, 0, kInfantry, 10, 10);
    PutUnit(1, 1, kCrew, 13, 10);
    Sees(0, 1);
    EXPECT_EQ(ChooseDirectFireTarget(0, 49), -1);
    PutUnit(2, 1, kTruck, 13, 12);
    Sees(0, 2);
    EXPECT_EQ(ChooseDirectFireTarget(0, 7), -1);
    EXPECT_EQ(ChooseDirectFireTarget(0, 8), 0) << "a vehicle's score starts at 0 without a usable slot";
    EXPECT_EQ(+gUnit[0].fireOrder, 2);

    PutUnit(10, 0, kMediumTank, 30, 30);
    PutUnit(11, 1, kInfantry, 36, 30);
    Sees(10, 11);
    EXPECT_EQ(ChooseDirectFireTarget(10, 2), -1);
    EXPECT_EQ(ChooseDirectFireTarget(10, 3), 2) << "8 - 6 for a crewed firer at a foot target";
    Arm(11, 0, kAtgm, 1);
    EXPECT_EQ(ChooseDirectFireTarget(10, 0), 27);
}

// A routed unit is still a target where the pairing does not look at its state, and a unit
// abandoned or worse is none; a crewed firer leaves a routed soft target alone.
TEST_F(TargetChoiceTest, RoutedAndAbandonedTargetsByPairing) {
    struct Case {
        const char* what;
        uint8_t firerClass, targetClass;
        uint8_t status;
        int16_t want; // -2: any score of 0 or more
    } cases[] = {
        {"foot at a gun crew, retreating", kInfantry, kFieldGun, kStatusRetreating, 77},
        {"foot at a gun crew, routed", kInfantry, kFieldGun, kStatusRouted, 77},
        {"foot at a gun crew, abandoned", kInfantry, kFieldGun, kStatusAbandoned, -1},
        {"gun at foot, retreating", kFieldGun, kInfantry, kStatusRetreating, 5},
        {"gun at foot, routed", kFieldGun, kInfantry, kStatusRouted, -1},
        {"gun at a gun, retreating", kFieldGun, kFieldGun, kStatusRetreating, -2},
        {"gun at a gun, routed", kFieldGun, kFieldGun, kStatusRouted, -1},
        {"gun at a truck, routed", kFieldGun, kTruck, kStatusRouted, -2},
        {"gun at a truck, abandoned", kFieldGun, kTruck, kStatusAbandoned, -1},
    };
    for (const Case& c : cases) {
        SetUp();
        PutUnit(0, 0, c.firerClass, 10, 10);
        Arm(0, 0, kRifle, 20);
        PutUnit(1, 1, c.targetClass, 13, 10).status = c.status;
        Sees(0, 1);
        const int16_t score = ChooseDirectFireTarget(0, 10);
        if (c.want == -2) {
            EXPECT_GE(score, 0) << c.what;
            EXPECT_EQ(+gUnit[0].fireOrder, 1) << c.what;
        } else {
            EXPECT_EQ(score, c.want) << c.what;
        }
    }
}

// A crew is ignored beyond 2 hexes, and taken within them.
TEST_F(TargetChoiceTest, ACrewIsATargetUpToTwoHexes) {
    for (auto [x, chosen] : {std::pair<int16_t, bool>{11, true}, {12, true}, {13, false}}) {
        SetUp();
        PutUnit(0, 0, kInfantry, 10, 10);
        Arm(0, 0, kRifle, 20);
        PutUnit(1, 1, kCrew, x, 10);
        Sees(0, 1);
        const int16_t score = ChooseDirectFireTarget(0, 10);
        EXPECT_EQ(score >= 0, chosen) << x - 10 << " hexes";
        EXPECT_EQ(gUnit[0].fireOrder == 1, chosen) << x - 10 << " hexes";
    }
}

TEST_F(TargetChoiceTest, AtgmWeaponsAreTheirThreeClasses) {
    PutUnit(0, 0, kInfantry, 10, 10);
    EXPECT_FALSE(HasAtgmWeapon(0));
    for (uint8_t cls : {13, 20, 21}) {
        PutWeapon(9, cls, 4, 70, 40);
        Arm(0, 3, 9, 0);
        EXPECT_TRUE(HasAtgmWeapon(0)) << int(cls);
    }
    PutWeapon(9, 12, 4, 70, 40);
    EXPECT_FALSE(HasAtgmWeapon(0)) << "a SAM is no ATGM";
    EXPECT_FALSE(HasAtgmWeapon(-1));
}

// A tank gun with HE and AP rounds whose AP goes through 100 mm four hexes away, and a heavy machine
// gun. Hit chances draw their own numbers, so only values the rules fix whatever the chance are
// compared exactly.
class VehicleTargetTest : public TargetChoiceTest {
  protected:
    void SetUp() override {
        TargetChoiceTest::SetUp();
        PutWeapon(kTankGun, 1, 5, 80, 30).penetration[kAmmoAP] = 100;
        PutWeapon(kHeavyMg, 4, 1, 80, 12);
        PutUnit(0, 0, kMediumTank, 10, 10);
        Arm(0, 0, kTankGun, 10, 10);
    }
    static void Armour(int16_t unit, uint8_t mm) {
        for (auto& location : gUnit[unit].armour)
            for (uint8_t& kind : location)
                kind = mm;
    }
};

// Armour the slot cannot go through is worth nothing; armour it can is worth the hit chance (10 or
// more) and 50 more between tanks.
TEST_F(VehicleTargetTest, ArmourCountsOnlyWhereTheSlotCanPenetrateIt) {
    PutUnit(1, 1, kMediumTank, 14, 10);
    Armour(1, 250);
    Sees(0, 1);
    EXPECT_EQ(ChooseDirectFireTarget(0, 10), 0);
    EXPECT_EQ(+gUnit[0].fireOrder, 1) << "still a target, at the lowest score";

    PutUnit(2, 1, kMediumTank, 10, 14);
    Armour(2, 20);
    Sees(0, 2);
    const int16_t score = ChooseDirectFireTarget(0, 10);
    EXPECT_GE(score, 60);
    EXPECT_LE(score, 149);
    EXPECT_EQ(+gUnit[0].fireOrder, 2);
}

// An armoured carrier that carries an anti-tank missile is worth 100 more to a slot that goes through
// its armour than the same carrier with a rifle.
TEST_F(VehicleTargetTest, AVehicleCarryingAnAtgmIsWorthAHundredMore) {
    int16_t score[2] = {};
    for (int atgm : {0, 1}) {
        PutUnit(1, 1, kApc, 14, 10);
        Armour(1, 20);
        Arm(1, 0, atgm ? kAtgm : kRifle, 1);
        Sees(0, 1);
        gUnit[0].fireOrder = kNoFireOrder; // the same draws both times
        SeedRandom(3);
        score[atgm] = ChooseDirectFireTarget(0, 10);
        EXPECT_EQ(+gUnit[0].fireOrder, 1);
    }
    EXPECT_GE(score[0], 30) << "a hit chance of 10 or more and 20 for a carrier";
    EXPECT_EQ(score[1], score[0] + 100);
}

// A soft vehicle is worth what any hit on it is worth: a machine gun that hits it more often than
// 15 in 100 rates it 30, 15 more while it carries passengers; armour it cannot hurt it rates 0.
TEST_F(VehicleTargetTest, MachineGunsRateSoftVehiclesThirtyAndArmourNothing) {
    PutUnit(1, 1, kTruck, 12, 12);
    PutUnit(3, 1, kInfantry, 12, 12);
    gUnit[1].firstPassenger = 3;
    gUnit[3].carriedBy = 1;
    PutUnit(5, 0, kMachinegun, 10, 12);
    Arm(5, 0, kHeavyMg, 20);
    Sees(5, 1);
    EXPECT_EQ(ChooseDirectFireTarget(5, 10), 30 + 15);
    gUnit[1].inUse = gUnit[3].inUse = 0;
    PutUnit(2, 1, kMediumTank, 12, 12);
    Armour(2, 20);
    Sees(5, 2);
    EXPECT_EQ(ChooseDirectFireTarget(5, 10), 0);
    EXPECT_EQ(+gUnit[5].fireOrder, 2);
}

} // namespace

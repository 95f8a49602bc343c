// Ammunition resupply: carrier kinds and their budgets, round sizes, reach, the order of service,
// and who gives and who takes.
#include "game/turn/resupply.h"

#include <gtest/gtest.h>

#include "game/turn/endturn_fixture.h"

namespace {

using namespace endturntest;

constexpr int16_t kCarrier = 0, kTaker = 1;
constexpr int16_t kStandardType = 0, kOneManType = 1, kLargeType = 2, kTakerType = 3;

class ResupplyTest : public ::testing::Test {
  protected:
    // A standard carrier on (20, 20) and next to it a unit whose type loads 30 HE and 10 AP in
    // each slot and 10 sabot and 10 HEAT.
    void SetUp() override {
        ResetEndTurnBattle();
        PutType(kStandardType, kClassAmmoCarrier, 3, 10);
        PutType(kOneManType, kClassAmmoCarrier, 1, 0);
        PutType(kLargeType, kClassAmmoCarrier, 6, 0);
        UnitTypeRecord& t = PutType(kTakerType, 13, 4, 10);
        for (auto& slot : t.rounds) {
            slot[kAmmoHE] = 30;
            slot[kAmmoAP] = 10;
        }
        t.sabotRounds = 10;
        t.heatRounds = 10;
        Carrier(kCarrier, kStandardType, 20, 20);
        Taker(kTaker, 21, 20);
    }
    static UnitRecord& Carrier(int16_t i, int16_t type, int16_t x, int16_t y, uint8_t weight = 10) {
        UnitRecord& c = PutUnit(i, 0, kClassAmmoCarrier, x, y);
        c.unitType = uint16_t(type);
        c.loadWeight = weight;
        return c;
    }
    static UnitRecord& Taker(int16_t i, int16_t x, int16_t y) {
        UnitRecord& u = PutUnit(i, 0, 13, x, y);
        u.unitType = kTakerType;
        return u;
    }
    // Slot s of the unit holds a weapon of the warhead (and class) with the rounds given.
    static void Load(int16_t unit, int16_t slot, uint8_t warhead, uint8_t he, uint8_t ap = 10,
                     uint8_t weaponClass = 6) {
        PutWeapon(int16_t(10 + unit * 4 + slot), weaponClass, warhead, 30);
        Arm(unit, slot, int16_t(10 + unit * 4 + slot), he, ap, 10, 10);
    }
    static int He(int16_t unit, int slot = 0) { return gUnit[unit].ammo[slot][kAmmoHE]; }
    static int Ap(int16_t unit, int slot = 0) { return gUnit[unit].ammo[slot][kAmmoAP]; }
};

TEST_F(ResupplyTest, RoundSizesAndCountsOfAStandardCarrier) {
    struct Case {
        const char* what;
        uint8_t warhead, weaponClass, he, ap;
        int heAfter, apAfter;
    } cases[] = {
        // z = 3, 40 / 3 + 1 = 14 rounds, 4 a round spent: nothing left for the AP.
        {"warhead 4", 4, 6, 10, 0, 24, 0},
        // 5 HE cost 20; the 20 left give 20 / 3 + 1 = 7 AP.
        {"warhead 4, five missing", 4, 6, 25, 0, 30, 7},
        // z = trunc(0.9) = 0, raised to 1: up to 41 rounds.
        {"warhead 1", 1, 6, 0, 0, 30, 10},
        // z is at least 10 for bomblets: 4 rounds, but the budget falls by 2 a round; 32 / 10 AP.
        {"bomblets of warhead 2", 2, 14, 0, 0, 4, 3},
        // z = 6: 40 / 6 = 6, no extra round from size 5 up.
        {"warhead 7", 7, 6, 0, 0, 6, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        Load(kTaker, 0, c.warhead, c.he, c.ap, c.weaponClass);
        ResupplyAmmunition(0);
        EXPECT_EQ(He(kTaker), c.heAfter) << c.what;
        EXPECT_EQ(Ap(kTaker), c.apAfter) << c.what;
    }
    // 41 rounds from a budget of 40 at size 1 when 50 are missing.
    SetUp();
    gUnitTypeTable[kTakerType].rounds[0][kAmmoHE] = 60;
    Load(kTaker, 0, 1, 10, 10);
    ResupplyAmmunition(0);
    EXPECT_EQ(He(kTaker), 51);
}

TEST_F(ResupplyTest, TheBudgetFallsByTheRealWarheadSize) {
    // Bomblets of warhead 2 take 4 rounds at size 10 but cost 8; the 32 left give 32 / 3 + 1 = 11
    // rounds of a warhead-4 gun in slot 1.
    Load(kTaker, 0, 2, 0, 10, 14);
    Load(kTaker, 1, 4, 0, 10);
    ResupplyAmmunition(0);
    EXPECT_EQ(He(kTaker, 0), 4);
    EXPECT_EQ(He(kTaker, 1), 11);
}

TEST_F(ResupplyTest, TheOneManImmobileCarrierGivesOnlySmallRoundsWithinItsBudget) {
    Carrier(kCarrier, kOneManType, 20, 20, 0);
    Load(kTaker, 0, 7, 0, 10); // z = 6: none
    Load(kTaker, 1, 6, 0, 10); // z = 5: 20 / 5 = 4, no extra round
    ResupplyAmmunition(0);
    EXPECT_EQ(He(kTaker, 0), 0);
    EXPECT_EQ(He(kTaker, 1), 4);
    // 3 rounds of warhead 6 leave a budget of 2, short of a round of size 3: it gives none.
    SetUp();
    Carrier(kCarrier, kOneManType, 20, 20, 0);
    Load(kTaker, 0, 6, 27, 10);
    Load(kTaker, 1, 4, 0, 10);
    ResupplyAmmunition(0);
    EXPECT_EQ(He(kTaker, 0), 30);
    EXPECT_EQ(He(kTaker, 1), 0);
    // A standard carrier short of a round gives one, and one more for a size below 5: 19 rounds of
    // warhead 2 leave it 2 for a gun of warhead 4.
    SetUp();
    Load(kTaker, 0, 2, 11, 10);
    Load(kTaker, 1, 4, 0, 10);
    ResupplyAmmunition(0);
    EXPECT_EQ(He(kTaker, 0), 30);
    EXPECT_EQ(He(kTaker, 1), 2);
}

TEST_F(ResupplyTest, TheLargeImmobileCarrierReachesTwoHexesAtHalfTheRounds) {
    Carrier(kCarrier, kLargeType, 20, 20, 50);
    RemoveObject(kTaker);
    PlaceObject(kTaker, 22, 20);
    Load(kTaker, 0, 40, 0, 10); // z = 36: one round, halved to none
    ResupplyAmmunition(0);
    EXPECT_EQ(He(kTaker), 0);
    PlaceObject(kTaker, 21, 20);
    ResupplyAmmunition(0);
    EXPECT_EQ(He(kTaker), 1);
    // Two hexes off a standard carrier is out of its reach.
    SetUp();
    PlaceObject(kTaker, 22, 20);
    Load(kTaker, 0, 1, 0, 10);
    ResupplyAmmunition(0);
    EXPECT_EQ(He(kTaker), 0);
}

TEST_F(ResupplyTest, UnitsEarlierInOrderAreServedFirstAndEachCarrierHasItsOwnBudget) {
    Carrier(kCarrier, kLargeType, 20, 20, 50);
    gUnitTypeTable[kTakerType].rounds[0][kAmmoHE] = 200;
    Load(kTaker, 0, 1, 0, 10);
    Taker(2, 20, 21);
    Load(2, 0, 1, 0, 10);
    ResupplyAmmunition(0);
    EXPECT_EQ(He(kTaker), 61);
    EXPECT_EQ(He(2), 0);
    // A second carrier beside the second unit gives it its own 41.
    Carrier(3, kStandardType, 20, 22);
    ResupplyAmmunition(0);
    EXPECT_EQ(He(kTaker), 122);
    EXPECT_EQ(He(2), 41);
}

TEST_F(ResupplyTest, ACarrierTopsUpItsOwnWeaponsAndOnlySlotZeroTakesSabotAndHeat) {
    gUnit[kCarrier].unitType = kTakerType;
    Load(kCarrier, 0, 1, 25, 10);
    Load(kTaker, 0, 1, 30, 10);
    Load(kTaker, 1, 1, 30, 10);
    for (int16_t s : {0, 1})
        gUnit[kTaker].ammo[s][kAmmoSabot] = gUnit[kTaker].ammo[s][kAmmoHEAT] = 0;
    // The carrier's type is the taker's: its standard carrier test still holds (3 men, speed 10).
    ResupplyAmmunition(0);
    EXPECT_EQ(He(kCarrier), 30);
    EXPECT_EQ(int(gUnit[kTaker].ammo[0][kAmmoSabot]), 10);
    EXPECT_EQ(int(gUnit[kTaker].ammo[0][kAmmoHEAT]), 10);
    EXPECT_EQ(int(gUnit[kTaker].ammo[1][kAmmoSabot]), 0);
    EXPECT_EQ(int(gUnit[kTaker].ammo[1][kAmmoHEAT]), 0);
}

TEST_F(ResupplyTest, WhoGivesAndWhoTakes) {
    struct Case {
        const char* what;
        int field; // which field the case changes
        bool supplied;
    } cases[] = {
        {"as set up", 0, true},
        {"a carrier that moved 3 hexes", 1, false},
        {"a carried carrier", 2, false},
        {"a pinned carrier", 3, false},
        {"a carrier off the map", 4, false},
        {"a taker that moved 3 hexes", 5, false},
        {"a pinned taker", 6, false},
        {"a taker in the air", 7, false},
        {"a disabled slot", 8, false},
        {"a taker of the other side", 9, false},
        {"a carrier that moved 2 hexes", 10, true},
    };
    for (const Case& c : cases) {
        SetUp();
        Load(kTaker, 0, 1, 0, 10);
        UnitRecord& carrier = gUnit[kCarrier];
        UnitRecord& taker = gUnit[kTaker];
        switch (c.field) {
        case 1:
            carrier.hexesMoved = 3;
            break;
        case 2:
            carrier.carriedBy = 5;
            break;
        case 3:
            carrier.status = kStatusPinned;
            break;
        case 4:
            RemoveObject(kCarrier);
            break;
        case 5:
            taker.hexesMoved = 3;
            break;
        case 6:
            taker.status = kStatusPinned;
            break;
        case 7:
            taker.altitude = 1;
            break;
        case 8:
            taker.slotHit[0] = 1;
            break;
        case 9:
            taker.side = 1;
            break;
        case 10:
            carrier.hexesMoved = 2;
            break;
        default:
            break;
        }
        ResupplyAmmunition(0);
        EXPECT_EQ(He(kTaker) > 0, c.supplied) << c.what;
    }
}

} // namespace

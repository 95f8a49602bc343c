/*
 * Checks which targets count as soft, when a weapon slot suits a target, and which map shapes a
 * unit gets. Each test sets up weapons, units and hexes in the global tables and asks for one
 * answer at a time, changing a single field between questions. Scripted draws check the result and
 * also which draws were asked for, so an extra draw fails a test even if the answer is right. The
 * icon tests build on the same fixture and compare the map object before and after.
 */
#include "game/combat/unitkind.h"

#include <gtest/gtest.h>

#include "game/combat/combatfixture.h"
#include "testkit/scripted_random.h"

namespace {

using testkit::Below;
using testkit::Modulo;
using testkit::ScriptedRandom;

class UnitKindTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetCombat(); }
};

TEST_F(UnitKindTest, SoftTargets) {
    // The total guards the whole table, since a class added or dropped would slip past the samples
    // below.
    EXPECT_EQ(kSoftClasses.Count(), 168);
    for (int c : {1, 9, 16, 44, 53, 60, 101, 109, 157, 218, 236, 255})
        EXPECT_TRUE(kSoftClasses.Has(c)) << c;
    for (int c : {0, 10, 13, 26, 41, 102, 148, 159, 175, 216, 245, 251})
        EXPECT_FALSE(kSoftClasses.Has(c)) << c;

    EXPECT_TRUE(IsSoftTarget(1001)) << "a hex order, whatever the unit table holds";
    EXPECT_TRUE(IsSoftTarget(5000));
    EXPECT_FALSE(IsSoftTarget(1000));
    EXPECT_FALSE(IsSoftTarget(-1));
    // The unit is placed without side armour, so its class alone does not make it a hard target.
    UnitRecord& tank = PutUnit(1, 1, 13);
    EXPECT_TRUE(IsSoftTarget(1)) << "an unarmoured variant of a tank class is soft";
    tank.armour[kHitHullSideA][kAmmoAP] = 4;
    EXPECT_FALSE(IsSoftTarget(1));
    tank.armour[kHitHullSideA][kAmmoAP] = 0;
    tank.armour[kHitHullFront][kAmmoAP] = 9;
    EXPECT_TRUE(IsSoftTarget(1)) << "only the side hull's steel armour counts";
    PutUnit(2, 1, kClassFortifications);
    EXPECT_FALSE(IsSoftTarget(2)) << "fortifications never are, armour or not";
    PutUnit(3, 1, 1).armour[kHitHullSideA][kAmmoAP] = 10;
    EXPECT_TRUE(IsSoftTarget(3)) << "infantry is soft whatever its armour";
}

TEST_F(UnitKindTest, HexOrdersWithTheirOwnRounds) {
    PutWeapon(1, 6, 2, 10, 30);
    PutWeapon(2, 7, 4, 10, 30);
    PutUnit(0, 0, 13);
    Arm(0, 0, 1, 0, 5);
    Arm(0, 1, 1, 5);
    // Slot 2 has a weapon of warhead 4 but no rounds, so when it suits a smoke order that can only
    // come from the smoke rounds and the warhead.
    Arm(0, 2, 2, 0);
    EXPECT_FALSE(SlotSuitsTarget(0, 1003, 0)) << "no smoke rounds: a plain hex order, and no HE";
    EXPECT_TRUE(SlotSuitsTarget(0, 1003, 1)) << "no smoke rounds: HE suits";
    EXPECT_FALSE(SlotSuitsTarget(0, 1002, 0));
    gUnit[0].smokeAmmo = 3;
    EXPECT_TRUE(SlotSuitsTarget(0, 1002, 2));
    EXPECT_TRUE(SlotSuitsTarget(0, 1003, 0)) << "smoke from slot 0";
    EXPECT_FALSE(SlotSuitsTarget(0, 1003, 1)) << "with smoke rounds, slot 0 or a heavy warhead only";
    EXPECT_TRUE(SlotSuitsTarget(0, 1003, 2)) << "or from a weapon of warhead above 3";
    EXPECT_TRUE(SlotSuitsTarget(0, 1006, 0)) << "AP rounds";
    EXPECT_TRUE(SlotSuitsTarget(0, 1006, 1)) << "1006 without AP is a plain hex order: HE suits";
    EXPECT_TRUE(SlotSuitsTarget(0, 1001, 1));
    EXPECT_TRUE(SlotSuitsTarget(0, 1004, 1));
    EXPECT_FALSE(SlotSuitsTarget(0, 1004, 0));
    EXPECT_TRUE(SlotSuitsTarget(0, 1005, 1));
    EXPECT_FALSE(SlotSuitsTarget(0, 1005, 0));
    // A slot above 3 and a negative firer must be turned away before the tables are read with
    // them.
    EXPECT_FALSE(SlotSuitsTarget(0, 1001, 4));
    EXPECT_FALSE(SlotSuitsTarget(-1, 1001, 1));
}

TEST_F(UnitKindTest, AgainstArmourAndSoftVehicles) {
    PutWeapon(1, 6, 3, 10, 30);
    PutUnit(0, 0, 13);
    Arm(0, 0, 1, 0, 3);
    // The second slot has the same weapon without rounds, to show that even an armoured target
    // needs something to fire.
    Arm(0, 1, 1, 0);
    PutUnit(1, 1, 13, 25, 20).armour[kHitHullSideA][kAmmoAP] = 6;
    EXPECT_TRUE(SlotSuitsTarget(0, 1, 0)) << "any rounds against armour";
    EXPECT_FALSE(SlotSuitsTarget(0, 1, 1));
    PutUnit(2, 1, 26, 25, 20); // a truck: soft by its armour, a vehicle on the ground
    EXPECT_TRUE(SlotSuitsTarget(0, 2, 0)) << "AP rounds always suit against a soft vehicle";
    // It flies, so the rule for ground vehicles does not cover it; helicopters are let in by their
    // class.
    PutUnit(3, 1, 53, 25, 20); // a helicopter
    EXPECT_TRUE(SlotSuitsTarget(0, 3, 0));
}

// A tank with only AP rounds against an infantry squad: only a 222 round (counted as HEAT) with 5
// or more rounds and an HE kill above 0.
TEST_F(UnitKindTest, ArmourPiercingRoundsAgainstInfantry) {
    WeaponRecord& gun = PutWeapon(1, 6, 3, 10, 30);
    gun.penetration[kAmmoAP] = 222;
    gun.kill[kAmmoHE] = 4;
    PutUnit(0, 0, 13);
    Arm(0, 0, 1, 0, 5);
    PutUnit(1, 1, 1, 25, 20);
    EXPECT_TRUE(SlotSuitsTarget(0, 1, 0));
    // 5 rounds are the least that will do, so 4 must fail with all else unchanged.
    gUnit[0].ammo[0][kAmmoAP] = 4;
    EXPECT_FALSE(SlotSuitsTarget(0, 1, 0));
    gUnit[0].ammo[0][kAmmoAP] = 5;
    gun.penetration[kAmmoAP] = 30;
    EXPECT_FALSE(SlotSuitsTarget(0, 1, 0));
    gun.penetration[kAmmoAP] = 222;
    // With the rounds and the penetration right again, the missing HE kill alone must refuse the
    // slot.
    gun.kill[kAmmoHE] = 0;
    EXPECT_FALSE(SlotSuitsTarget(0, 1, 0));
    gun.kill[kAmmoHE] = 4;
    // HEAT rounds decide when the slot has them.
    gUnit[0].ammo[0][kAmmoHEAT] = 4;
    // The 5 AP rounds that sufficed above are still loaded, so the refusal shows that they no
    // longer count beside HEAT.
    EXPECT_FALSE(SlotSuitsTarget(0, 1, 0));
    gUnit[0].ammo[0][kAmmoHEAT] = 5;
    EXPECT_TRUE(SlotSuitsTarget(0, 1, 0));
}

// Reaction fire (inside a sighting update) by a close-support tank with HEAT at infantry 25 hexes
// away: the first draw passes 31 times in 99 (0..30), then the draw for beyond half its range.
TEST_F(UnitKindTest, ReactionFireHoldsBackAtLongRange) {
    WeaponRecord& gun = PutWeapon(1, 6, 3, 10, 40);
    gun.kill[kAmmoHE] = 4;
    PutUnit(0, 0, 15, 5, 20);
    Arm(0, 0, 1, 0, 0, 0, 8);
    // 25 hexes is more than 20 and more than half the weapon's range of 40, so both draws fall
    // due.
    PutUnit(1, 1, 1, 30, 20);
    gSightingUpdateActive = 1;
    struct Case {
        int16_t first, second;
        bool want;
    } cases[] = {{30, 30, true}, {31, 0, false}, {0, 31, false}};
    // The middle case fails at the first draw, yet the second is scripted too because the code
    // still makes it.
    for (const Case& c : cases) {
        ScriptedRandom random({Below(99, c.first), Below(99, c.second)});
        EXPECT_EQ(SlotSuitsTarget(0, 1, 0), c.want) << c.first << ", " << c.second;
        EXPECT_EQ(random.Errors(), "");
    }
    gUnit[0].unitClass = 13; // an ordinary tank passes the first draw only at 10 or less
    // 11 is the lowest draw that fails for this class; the close-support tank would have passed
    // with it.
    ScriptedRandom random({Below(99, 11), Below(99, 0)});
    EXPECT_FALSE(SlotSuitsTarget(0, 1, 0));
    EXPECT_EQ(random.Errors(), "");
}

// A computer-played ATGM team (HEAT, HE kill above 0) at infantry in a building: at 8 hexes only the
// 13-in-99 draw, at 12 never, at 3 always.
TEST_F(UnitKindTest, ComputerAtgmAtInfantryInBuildings) {
    WeaponRecord& atgm = PutWeapon(1, 13, 3, 20, 40);
    atgm.kill[kAmmoHE] = 2;
    PutUnit(0, 0, 206, 10, 20);
    Arm(0, 0, 1, 0, 0, 0, 6);
    // The firer belongs to side 0, so this makes it a computer unit and brings in the restraint
    // for units in cover.
    gCompSide = 0;
    Hex(18, 20).flags = kHexBuilding;
    Hex(22, 20).flags = kHexWoodenBuilding;
    Hex(13, 20).flags = kHexBuilding;
    PutUnit(1, 1, 1, 18, 20);
    // At 8 hexes there is no range draw, and only a draw above 85 lets the missile go, so 85 and
    // 86 mark the edge.
    for (int32_t draw : {85, 86, 98}) {
        ScriptedRandom random({Modulo(99, draw)});
        EXPECT_EQ(SlotSuitsTarget(0, 1, 0), draw > 85) << draw;
        EXPECT_EQ(random.Errors(), "");
    }
    PutUnit(1, 1, 1, 22, 20);
    {
        // The empty script shows that at 12 hexes the refusal comes without a draw.
        ScriptedRandom random({});
        EXPECT_FALSE(SlotSuitsTarget(0, 1, 0));
        EXPECT_EQ(random.Errors(), "");
    }
    PutUnit(1, 1, 1, 13, 20);
    {
        // The 0 fails the missile draw, but the rule for ranges below 4 still makes the slot suit.
        ScriptedRandom random({Modulo(99, 0)});
        EXPECT_TRUE(SlotSuitsTarget(0, 1, 0));
        EXPECT_EQ(random.Errors(), "");
    }
    // Far off (over 15 and then 25 hexes) two more draws come first.
    PutUnit(0, 0, 206, 2, 20);
    Arm(0, 0, 1, 0, 0, 0, 6);
    PutUnit(1, 1, 1, 30, 20).dugIn = 1;
    {
        // At 28 hexes 80 and 50 are the lowest draws that pass, so only the guided missile rule
        // can refuse here.
        ScriptedRandom random({Below(99, 80), Below(99, 50)});
        EXPECT_FALSE(SlotSuitsTarget(0, 1, 0)) << "still an ATGM";
        EXPECT_EQ(random.Errors(), "");
    }
    // In the open: an ATGM never suits, and the range draw comes anyway.
    PutUnit(1, 1, 1, 6, 20);
    {
        // At 4 hexes the limit is 33, so a draw of 98 would pass; the refusal comes from the
        // weapon being guided.
        ScriptedRandom random({Below(99, 98)});
        EXPECT_FALSE(SlotSuitsTarget(0, 1, 0));
        EXPECT_EQ(random.Errors(), "");
    }
    // A player's unit draws nothing for restraint.
    gCompSide = 2;
    ScriptedRandom random({});
    EXPECT_TRUE(SlotSuitsTarget(0, 1, 0));
    EXPECT_EQ(random.Errors(), "");
}

class UnitIconTest : public UnitKindTest {
  protected:
    // Fills the map object with marker values before the update, so that a test can tell a field
    // that was left alone from one that was written.
    MapObjectRecord& Icon(int16_t unit, uint8_t unitClass, uint8_t men, int16_t side = 0) {
        PutUnit(unit, side, unitClass).men = men;
        gLoc[unit].shape0 = 7;
        gLoc[unit].shape1 = 8;
        gLoc[unit].direction0 = 2;
        gLoc[unit].direction1 = 4;
        UpdateUnitIcon(unit);
        return gLoc[unit];
    }
};

TEST_F(UnitIconTest, FootUnitsByMen) {
    struct Case {
        uint8_t men;
        uint16_t shape;
    } cases[] = {{13, 1000}, {20, 1000}, {12, 1003}, {7, 1018}, {2, 1033}, {1, 1036}};
    for (const Case& c : cases) {
        const MapObjectRecord& o = Icon(0, 1, c.men);
        EXPECT_EQ(int(o.shape0), c.shape) << int(c.men) << " men";
        EXPECT_EQ(int(o.shape1), kNoShape);
        EXPECT_EQ(int(o.direction1), 0);
    }
    const MapObjectRecord& none = Icon(0, 1, 0);
    EXPECT_EQ(int(none.shape0), 7) << "no men: the hull shape stays";
    EXPECT_EQ(int(none.shape1), kNoShape);
    // Colour 4 has its shapes at 5500, out of step with the other four, so a base computed from
    // the colour number would fail here.
    gSideColour[1] = 4;
    EXPECT_EQ(int(Icon(1, 1, 13, 1).shape0), 5500);
    gSideColour[1] = 5;
    EXPECT_EQ(int(Icon(1, 1, 13, 1).shape0), 7) << "an unknown colour changes nothing";
}

TEST_F(UnitIconTest, TeamsCavalryAndGuns) {
    gSideColour[0] = 2;
    EXPECT_EQ(int(Icon(0, 2, 3).shape0), 1242);
    EXPECT_EQ(int(Icon(0, 254, 3).shape0), 1260);
    EXPECT_EQ(int(Icon(0, 3, 3).shape0), 1257);
    EXPECT_EQ(int(Icon(0, 3, 4).shape0), 1254);
    EXPECT_EQ(int(Icon(0, 150, 12).shape0), 1251);
    const MapObjectRecord& gun = Icon(0, 6, 1);
    EXPECT_EQ(int(gun.shape0), 7) << "the gun itself keeps its shape";
    // One man gives 1 / 2 + 1 = 1 step of 3 below the base.
    EXPECT_EQ(int(gun.shape1), 3012 - 3);
    EXPECT_EQ(int(gun.direction1), 2) << "the crew faces the way the gun does";
    EXPECT_EQ(int(Icon(0, 6, 6).shape1), 3012 - 12);
    // 13 men would give 7 steps, but the crew stops at 4, the same as for six men.
    EXPECT_EQ(int(Icon(0, 6, 13).shape1), 3012 - 12);
}

TEST_F(UnitIconTest, UnitsLeftAlone) {
    // 49 is skipped by its class, while 13 and 26 are skipped because their category is not gun,
    // infantry or team.
    for (uint8_t c : {uint8_t(49), uint8_t(13), uint8_t(26)}) {
        const MapObjectRecord& o = Icon(0, c, 5);
        EXPECT_EQ(int(o.shape0), 7) << int(c);
        EXPECT_EQ(int(o.shape1), 8) << int(c);
    }
    MapObjectRecord& sam = Icon(0, 16, 5);
    // 5 men give 5 / 2 + 1 = 3 steps of 3, hence the 9.
    EXPECT_EQ(int(sam.shape1), 2812 - 9) << "an emplaced area SAM shows its crew as a gun does";
    // Once it can move, the same unit must lose its crew shape while the hull shape stays at the
    // marker 7.
    gUnit[0].speed = 2;
    UpdateUnitIcon(0);
    EXPECT_EQ(int(sam.shape1), kNoShape);
    EXPECT_EQ(int(sam.shape0), 7);
    gUnit[0].inUse = 0;
    // The marker is put back so that an update of a slot not in use would show.
    gLoc[0].shape1 = 8;
    UpdateUnitIcon(0);
    EXPECT_EQ(int(gLoc[0].shape1), 8);
    // Unit 1 was never placed and -1 is no unit; both calls only have to return without harm.
    UpdateUnitIcon(1);
    UpdateUnitIcon(-1);
}

} // namespace

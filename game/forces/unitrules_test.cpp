/*
 * Checks the unit rules against hand-built units and hexes, with expected numbers worked out from
 * the rules. SetUp clears the shared global tables before each test; Unit then fills a slot and
 * raises gUnitCount, which the counted-unit checks depend on, and Arm gives the unit a weapon. Arm
 * has to follow Unit, since Unit empties the weapon slots.
 */
#include "game/forces/unitrules.h"

#include "game/common/mapdata.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/forces/mapobjects.h"
#include "game/forces/typetables.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

class UnitRules : public ::testing::Test {
  protected:
    void SetUp() override {
        std::memset(gUnit, 0, sizeof gUnit);
        std::memset(&gScenario, 0, sizeof gScenario);
        std::memset(gForm, 0, sizeof gForm);
        ClearTypeTables();
        ClearMapData();
        gMaxX = 40;
        gMaxY = 30;
        gBeach = 0;
        gPref = PreferencesRecord{};
        gUnitCount = 0;
    }

    // A unit in use of the class on hex (x, y) (off the map when x is -1).
    static int16_t Unit(int16_t index, uint8_t unitClass, int16_t x = 5, int16_t y = 5) {
        UnitRecord& u = gUnit[index];
        u.inUse = 1;
        u.unitClass = unitClass;
        // After the memset this field is 0, which would name unit 0 as the carrier; -1 marks the
        // unit as not carried.
        u.carriedBy = -1;
        for (int s = 0; s < 4; ++s)
            u.weapon[s] = -1;
        gLoc[index].x = x;
        gLoc[index].y = y;
        gLoc[index].height = 0;
        gUnitCount = std::max<int16_t>(gUnitCount, int16_t(index + 1));
        return index;
    }

    static void Arm(int16_t unit, uint8_t weaponClass, uint8_t range, uint8_t warhead = 1) {
        // The counter lives across tests and wraps at kWeaponSlots, so successive calls take
        // different rows and no test may count on a given weapon index.
        static int16_t next = 0;
        const int16_t w = next++ % kWeaponSlots;
        gWeaponTable[w] = WeaponRecord{};
        gWeaponTable[w].inUse = 1;
        gWeaponTable[w].weaponClass = weaponClass;
        gWeaponTable[w].range = range;
        gWeaponTable[w].warheadSize = warhead;
        gUnit[unit].weapon[0] = w;
    }
};

// In the first row visibility gives 40, and 40 + 1 = 41 is cut to 30; in the third, vision 0
// leaves 11 and 11 + 1 = 12.
TEST_F(UnitRules, VisionRanges) {
    struct Case {
        uint8_t visibility, vision;
        int range, capped;
    } cases[] = {{40, 20, 40, 30}, {5, 12, 12, 12}, {11, 0, 11, 12}, {10, 35, 35, 30}};
    const int16_t u = Unit(0, 68);
    for (const Case& c : cases) {
        gScenario.visibility = c.visibility;
        gUnit[u].vision = c.vision;
        EXPECT_EQ(VisionRange(u), c.range) << int(c.visibility) << "/" << int(c.vision);
        EXPECT_EQ(VisionRangeCapped(u), c.capped) << int(c.visibility) << "/" << int(c.vision);
    }

    const int16_t plane = Unit(1, 44);
    gUnit[plane].flying = 1;
    const int16_t truck = Unit(2, 27);
    // Vision 39 is one short of the limit, so fire control 100 decides and helps only against the
    // flying target; at 40 the truck passes too.
    gUnit[u].vision = 39;
    gUnit[u].fireControl = 100;
    EXPECT_TRUE(CanSpotBeyondVisibility(u, plane));
    EXPECT_FALSE(CanSpotBeyondVisibility(u, truck));
    gUnit[u].vision = 40;
    EXPECT_TRUE(CanSpotBeyondVisibility(u, truck));
}

TEST_F(UnitRules, HeightsAndWater) {
    HexAt(5, 5)->elevation = 20;
    HexAt(6, 5)->flags = kHexWater;
    EXPECT_TRUE(IsWaterHex(6, 5));
    EXPECT_FALSE(IsWaterHex(5, 5));
    EXPECT_FALSE(IsWaterHex(-1, 0));
    EXPECT_FALSE(IsWaterHex(160, 0));

    const int16_t squad = Unit(0, 68);
    const int16_t plane = Unit(1, 44);
    gUnit[plane].flying = 1;
    gLoc[plane].height = 120;
    const int16_t gone = Unit(2, 68, -1, -1);
    // Elevation 20 plus 3 gives 23, while the plane over the same hex reports its stored 120
    // whatever the ground.
    EXPECT_EQ(UnitHeight(squad), 23);
    EXPECT_EQ(UnitHeight(plane), 120);
    EXPECT_EQ(UnitHeight(gone), 0);
    EXPECT_EQ(UnitHeight(3), 0); // beyond gUnitCount
    EXPECT_EQ(UnitHeight(-1), 0);
}

// The base of 15 gives 15 + 3 = 18 at altitude 0 and 15 + 9 = 24 after the pop-up. The climb adds
// 9 / 2 = 4 to the 2 points already used, making 6.
TEST_F(UnitRules, HelicopterAltitudeFollowsTheGround) {
    HexAt(5, 5)->elevation = 10;
    HexAt(5, 5)->coverHeight = 15; // the taller of ground and cover is the base
    const int16_t heli = Unit(0, 203);
    gUnit[heli].speed = 9;
    gUnit[heli].movesUsed = 2;
    // Any value but -1 would do, so that the reset by the pop-up shows.
    gMoveCacheKey = 7;

    UpdateHelicopterAltitude(heli, false);
    EXPECT_EQ(int(gLoc[heli].height), 18);
    EXPECT_EQ(int(gUnit[heli].altitude), 0);

    UpdateHelicopterAltitude(heli, true);
    EXPECT_EQ(int(gLoc[heli].height), 24);
    EXPECT_EQ(int(gUnit[heli].altitude), 1);
    EXPECT_EQ(gUnit[heli].movesUsed, 6);
    EXPECT_EQ(gMoveCacheKey, -1);

    UpdateHelicopterAltitude(heli, true); // already up: no further cost
    EXPECT_EQ(int(gLoc[heli].height), 24);
    EXPECT_EQ(gUnit[heli].movesUsed, 6);

    gUnit[heli].altitude = 2;
    // Ground above 250 shows that altitude 2 ignores the terrain.
    HexAt(5, 5)->elevation = 300;
    UpdateHelicopterAltitude(heli, false);
    EXPECT_EQ(int(gLoc[heli].height), 250);

    const int16_t tank = Unit(1, 59);
    gLoc[tank].height = 4;
    UpdateHelicopterAltitude(tank, true);
    EXPECT_EQ(int(gLoc[tank].height), 4);
}

TEST_F(UnitRules, OffMapPositionsReturnToTheHomeEdge) {
    const int16_t u = Unit(0, 68);
    gUnit[u].side = 1;
    // An x equal to gMaxX already counts as off the map. The unit returns to column 1 or to 40 - 1
    // = 39 depending on mapSide, and y becomes 30 / 2 = 15.
    int16_t x = 40, y = 3;
    gScenario.mapSide[1] = 0;
    ClampToHomeEdge(u, x, y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 15);
    x = 77;
    gScenario.mapSide[1] = 1;
    ClampToHomeEdge(u, x, y);
    EXPECT_EQ(x, 39);
    // Column 39 is the last one inside the map, so both coordinates stay as they are.
    x = 39;
    y = 3;
    ClampToHomeEdge(u, x, y);
    EXPECT_EQ(x, 39);
    EXPECT_EQ(y, 3);
}

TEST_F(UnitRules, ArtilleryCalls) {
    const int16_t hq = Unit(0, 68);
    const int16_t mortarHq = Unit(1, 5);
    const int16_t observer = Unit(2, 63);
    const int16_t barge = Unit(3, 41);
    const int16_t squad = Unit(4, 68);
    for (int16_t u : {hq, mortarHq, observer, barge, squad})
        gUnit[u].radio = 1;
    // The units left in formation 0 gain no HQ role: its zeroed hqUnit names unit 0, which is
    // moved to formation 1 here.
    gUnit[hq].formation = 1;
    gForm[1].hqUnit = uint16_t(hq);
    gUnit[mortarHq].formation = 2;
    gForm[2].hqUnit = uint16_t(mortarHq);
    gUnit[squad].formation = 1;

    EXPECT_TRUE(CanCallArtillery(hq));
    EXPECT_FALSE(CanCallArtillery(mortarHq));
    EXPECT_TRUE(CanCallArtillery(observer));
    EXPECT_FALSE(CanCallArtillery(squad));
    EXPECT_FALSE(CanCallArtillery(barge));
    // The next expectation relies on the zeroed mission being kMissionAssault; changing the
    // mission then takes the permission away.
    gBeach = 1;
    EXPECT_TRUE(CanCallArtillery(barge));
    gScenario.mission[0] = kMissionAdvance;
    EXPECT_FALSE(CanCallArtillery(barge));

    gPref.PREF_SPOTTER = 0; // any unit with a radio may call
    EXPECT_TRUE(CanCallArtillery(squad));
    gUnit[squad].status = kStatusRetreating;
    EXPECT_FALSE(CanCallArtillery(squad));
    gUnit[hq].radio = 0;
    EXPECT_FALSE(CanCallArtillery(hq));
}

// The weapon slots are all empty here, so the answers come from the unit classes and the carried
// state alone.
TEST_F(UnitRules, FireAtDemolitionAndCarriedShooters) {
    const int16_t sniper = Unit(0, 45);
    const int16_t squad = Unit(1, 68);
    const int16_t charge = Unit(2, 134);
    EXPECT_TRUE(CanFireAt(sniper, charge, 0));
    EXPECT_FALSE(CanFireAt(squad, charge, 0));
    EXPECT_TRUE(CanFireAt(squad, sniper, 0)); // empty slot: the caller decides
    gUnit[squad].carriedBy = 5;
    EXPECT_FALSE(CanFireAt(squad, sniper, 0));
}

TEST_F(UnitRules, FireAtFlyingTargets) {
    struct Case {
        const char* what;
        uint8_t targetClass;
        int16_t altitude;
        uint8_t year;
        uint8_t weaponClass, range, warhead;
        bool can;
    } cases[] = {
        {"bomber 1975, long-range SAM", 62, 2, 75, 12, 200, 5, true},
        {"bomber 1975, medium SAM", 62, 2, 75, 12, 150, 5, false},
        {"bomber 1975, heavy flak", 253, 2, 75, 4, 150, 5, false},
        {"bomber 1955, heavy flak", 62, 2, 55, 4, 150, 5, true},
        {"bomber 1955, rifle", 62, 2, 55, 1, 8, 1, false},
        {"fighter, flak", 44, 2, 75, 4, 20, 2, true},
        {"fighter, rifle", 44, 2, 75, 1, 8, 1, false},
        {"landed helicopter, gun", 203, 0, 75, 3, 30, 8, true},
        {"hovering helicopter, howitzer", 203, 1, 75, 8, 60, 9, false},
        {"hovering helicopter, ATGM", 203, 1, 75, 14, 40, 9, true},
        {"high helicopter, ATGM", 203, 2, 75, 14, 40, 9, false},
        {"high helicopter, class 19", 204, 2, 75, 19, 40, 9, true},
    };
    for (const Case& c : cases) {
        // Run again for each row so that no unit, weapon or year carries over from the one before.
        SetUp();
        const int16_t shooter = Unit(0, 59, 5, 5);
        const int16_t target = Unit(1, c.targetClass, 8, 5);
        gUnit[target].flying = 1;
        gUnit[target].altitude = c.altitude;
        // Six hexes moved rules out the stationary-target rule, and with the shooter's stabiliser
        // at 0 the slow-target rule fails too.
        gUnit[target].hexesMoved = 6;
        // Too high for the rule that lets class 1 weapons engage targets below height 2.
        gLoc[target].height = 80;
        gScenario.year = c.year;
        Arm(shooter, c.weaponClass, c.range, c.warhead);
        EXPECT_EQ(CanFireAt(shooter, target, 0), c.can) << c.what;
    }
}

} // namespace

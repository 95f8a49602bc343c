/*
 * Runs the rebuild that follows a load on hand-made map objects, units and types, then checks the
 * global tables it changes. The tests share one fixture whose helpers write straight into those
 * tables, so each test must set up its records and the turn before it calls the rebuild. Turn 0
 * lets units take values from their types, and a later turn leaves them alone. The last test also
 * sends the state through a save file and expects identical map objects.
 */
#include "game/setup/rebuild.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/common/mapobjects.h"
#include "game/common/typerecords.h"
#include "game/files/saveblock.h"
#include "game/menus/savelists.h"
#include "game/setup/mapsides.h"
#include "game/setup/setupfixture.h"

namespace {

using namespace setuptest;

class RebuildTest : public BattleFlow {
  protected:
    // Shapes 7 and 9 are placeholders: the rebuild must replace the first and leave the second.
    // Hidden starts at 0, so a 1 afterwards can only come from the rebuild.
    static void Marker(int index, int16_t x, int16_t y, uint16_t value) {
        MapObjectRecord& m = gLoc[kObjMinefieldFirst + index];
        m.x = x;
        m.y = y;
        m.direction1 = int16_t(value);
        m.shape0 = 7;
        m.shape1 = 9;
        m.hidden = 0;
    }
    // Every armour byte gets the same value, so checking one element is enough to tell whose
    // armour a unit has.
    static UnitTypeRecord& Type(int t, uint16_t icon, uint16_t desert, uint16_t winter, uint8_t armour) {
        UnitTypeRecord& r = gUnitTypeTable[t];
        r.inUse = 1;
        r.icon = icon;
        r.desertIcon = desert;
        r.winterIcon = winter;
        std::memset(r.armour, armour, sizeof r.armour);
        return r;
    }
};

TEST_F(RebuildTest, MinesObstaclesTagsAndStrikeAircraft) {
    // The values sit on the edges of value / 10 - 1, held to 0..3: 5 gives -1, raised to 0; 19
    // gives 0 and 20 gives 1; 1000 gives 99, cut to 3 and so shape 1429.
    Marker(0, 5, 5, 5);
    Marker(1, 6, 5, 19);
    Marker(2, 7, 5, 20);
    Marker(3, 8, 5, 39);
    Marker(4, 9, 5, 45);
    Marker(5, 10, 5, 1000);
    Marker(6, 11, 5, 1004); // wire
    UnitRecord& jet = PutUnit(0, 0, 44, 12, 12);
    PutUnit(1, 1, 1, 14, 12);
    gLoc[kObjIdTagFirst + 7].x = 3;
    gLoc[kObjIdTagFirst + 7].shape0 = 11;
    // Past turn 0 the type refresh is skipped, so these units need no type records.
    gScenario.turn = 3;
    RebuildMapObjectsAfterLoad();
    const uint16_t want[7] = {1426, 1426, 1427, 1428, 1429, 1429, 1491};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(int(gLoc[kObjMinefieldFirst + i].shape0), want[i]) << i;
        EXPECT_EQ(int(gLoc[kObjMinefieldFirst + i].shape1), 9) << "the second shape stays";
    }
    EXPECT_EQ(gLoc[kObjMinefieldFirst + 5].hidden, 0);
    EXPECT_EQ(gLoc[kObjMinefieldFirst + 6].hidden, 1) << "an obstacle is hidden again";
    EXPECT_EQ(int(gLoc[0].x), -1) << "the fighter-bomber is off the map";
    EXPECT_EQ(jet.inUse, 1);
    EXPECT_EQ(int(gLoc[1].x), 14);
    EXPECT_EQ(int(gLoc[kObjIdTagFirst + 7].x), -1) << "a tag of a unit not in use";
    EXPECT_EQ(int(gLoc[kObjIdTagFirst + 7].shape0), kNoShape);
}

TEST_F(RebuildTest, BeforeTheFirstTurnUnitsTakeTheirTypesIconsAndArmourUnlessEditedByHand) {
    Type(3, 500, 510, 520, 40);
    Type(4, 600, 0, 0, 60);
    for (int16_t n : {0, 1, 2}) {
        UnitRecord& u = PutUnit(n, 0, 13, int16_t(5 + n), 5);
        u.unitType = n == 2 ? 4 : 3;
        u.icon = 77;
        u.desertIcon = 0;
        u.winterIcon = 78;
        std::memset(u.armour, 9, sizeof u.armour);
    }
    gUnit[1].keepLoadout = 1;
    // Unit 2 has both seasonal icons empty and a type with neither, which forces the last
    // fallback, to the type's plain icon.
    gUnit[2].keepLoadout = 1;
    gUnit[2].winterIcon = 0;
    gScenario.turn = 0;
    RebuildMapObjectsAfterLoad();
    EXPECT_EQ(int(gUnit[0].icon), 500);
    EXPECT_EQ(int(gUnit[0].desertIcon), 510);
    EXPECT_EQ(int(gUnit[0].winterIcon), 520);
    EXPECT_EQ(int(gUnit[0].armour[0][0]), 40);
    EXPECT_EQ(int(gUnit[1].icon), 77) << "edited by hand: only empty icons are filled";
    EXPECT_EQ(int(gUnit[1].desertIcon), 510);
    EXPECT_EQ(int(gUnit[1].winterIcon), 78);
    EXPECT_EQ(int(gUnit[1].armour[0][0]), 9);
    EXPECT_EQ(int(gUnit[2].desertIcon), 600) << "a type without a desert icon gives its icon";
    EXPECT_EQ(int(gUnit[2].winterIcon), 600);

    gScenario.turn = 2;
    gUnit[0].icon = 123;
    RebuildMapObjectsAfterLoad();
    EXPECT_EQ(int(gUnit[0].icon), 123) << "a battle under way keeps its icons";

    // A type index a damaged file got wrong leaves the unit as it is.
    gScenario.turn = 0;
    // Unit 0 has keepLoadout 0, so if a type were found its icon would overwrite 123.
    gUnit[0].unitType = 60000;
    RebuildMapObjectsAfterLoad();
    EXPECT_EQ(int(gUnit[0].icon), 123);
}

TEST_F(RebuildTest, SaveLoadAndRebuildGiveTheSameMapObjects) {
    Force(0, 0, 3);
    Force(1, 10, 3);
    PutUnit(20, 1, 214, 30, 30).formation = 1; // a SEAD aircraft of side 1's formation
    Marker(0, 5, 9, 33);
    Marker(1, 6, 9, 1500);
    gScenario.turn = 2;
    gScenario.phase = 3;
    SetSideColours(); // as a load sets them
    RebuildMapObjectsAfterLoad();
    // Taken after a first rebuild, so both sides of the comparison are rebuilt states.
    const std::vector<MapObjectRecord> before(gLoc, gLoc + kObjFreeFirst);
    ASSERT_TRUE(WriteSaveFile(kSaveGame, 4, 0, gDefaultBlockIds));
    ForgetTheGame();
    // Cleared so that nothing left in memory can make the comparison pass.
    std::memset(gLoc, 0, sizeof gLoc);
    ASSERT_TRUE(LoadSavedGameSlot(4, false));
    RebuildMapObjectsAfterLoad();
    for (int o = 0; o < kObjFreeFirst; ++o)
        ASSERT_EQ(std::memcmp(&before[size_t(o)], &gLoc[o], sizeof(MapObjectRecord)), 0)
            << "object " << o << ": " << before[size_t(o)].x << "," << before[size_t(o)].y << " "
            << before[size_t(o)].shape0 << "/" << before[size_t(o)].shape1 << " h"
            << int(before[size_t(o)].hidden) << " -> " << gLoc[o].x << "," << gLoc[o].y << " "
            << gLoc[o].shape0 << "/" << gLoc[o].shape1 << " h" << int(gLoc[o].hidden);
}

} // namespace

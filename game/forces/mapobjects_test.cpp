#include "game/forces/mapobjects.h"
#include "game/map/mapview.h"
#include "game/shell/shapecache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "game/common/mapdata.h"
#include "game/common/records.h"
#include "game/forces/typetables.h"
#include "game/forces/unitrules.h"
#include "game/map/viewstate.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"

namespace {

class MapObjects : public ::testing::Test {
  protected:
    void SetUp() override {
        gDisplayDelays = 0;
        gMaxX = 40;
        gMaxY = 40;
        std::memset(gLoc, 0xFF, sizeof gLoc);
        std::memset(gUnit, 0, sizeof gUnit);
        for (int n = 0; n < 10; ++n)
            gUnit[n].inUse = 1;
        gUnitCount = 10;
    }
    void TearDown() override {
        std::memset(gUnit, 0, sizeof gUnit);
        gUnitCount = 0;
        gMaxX = kMapColumns;
        gMaxY = kMapRows;
    }
    static void ExpectStack(int16_t unit, int index, int count) {
        EXPECT_EQ(int(gLoc[unit].stackIndex), index) << "unit " << unit;
        EXPECT_EQ(int(gLoc[unit].stackCount), count) << "unit " << unit;
    }
};

TEST_F(MapObjects, UnitsStackInUnitOrderWhateverTheirArrival) {
    for (int16_t u : {7, 2, 5})
        PlaceObject(u, 10, 10);
    ExpectStack(2, 0, 3);
    ExpectStack(5, 1, 3);
    ExpectStack(7, 2, 3);
    EXPECT_EQ(RestackHex(10, 10), 3);

    PlaceObject(2, 11, 10); // leaving restacks the old hex too
    ExpectStack(5, 0, 2);
    ExpectStack(7, 1, 2);
    ExpectStack(2, 0, 1);
    PlaceObject(2, 12, 10);
    EXPECT_EQ(RestackHex(11, 10), 0);
    ExpectStack(2, 0, 1);
}

// The same stack places while the units are kept by hex (the computer's turn), which restacks a hex
// from its chain: the first unit of the hex is place 0.
TEST_F(MapObjects, UnitsKeptByHexStackFromPlaceZero) {
    UnitsByHexScope scope;
    for (int16_t u : {7, 2, 5})
        PlaceObject(u, 10, 10);
    ExpectStack(2, 0, 3);
    ExpectStack(5, 1, 3);
    ExpectStack(7, 2, 3);
    PlaceObject(2, 11, 10);
    ExpectStack(5, 0, 2);
    ExpectStack(7, 1, 2);
    ExpectStack(2, 0, 1);
    EXPECT_EQ(RestackHex(10, 10), 2);
    ExpectStack(5, 0, 2);
}

TEST_F(MapObjects, OnlyLiveUnitSlotsTakeStackPlaces) {
    gUnit[3].inUse = 0;
    gLoc[3].x = 10; // a free slot left standing in the hex
    gLoc[3].y = 10;
    gLoc[12].x = 10; // beyond gUnitCount
    gLoc[12].y = 10;
    PlaceObject(1003, 10, 10); // a wreck is drawn at its unit's place, never stacked
    PlaceObject(4, 10, 10);
    ExpectStack(4, 0, 1);
    EXPECT_EQ(int(gLoc[1003].stackCount), 0xFF);
}

TEST_F(MapObjects, OuterRingKeepsOldStackNumbers) {
    PlaceObject(1, 10, 10);
    PlaceObject(2, 10, 10);
    ExpectStack(2, 1, 2);
    for (auto [x, y] : {std::pair{0, 5}, {39, 5}, {5, 39}, {-1, -1}}) {
        PlaceObject(2, int16_t(x), int16_t(y));
        ExpectStack(2, 1, 2);
        EXPECT_EQ(RestackHex(int16_t(x), int16_t(y)), 0);
    }
    ExpectStack(1, 0, 1);
}

TEST_F(MapObjects, IdTagFollowsALiveUnitOnly) {
    gLoc[6].hidden = 1;
    gLoc[6].owner = 1;
    PlaceObject(6, 20, 21);
    const MapObjectRecord& tag = gLoc[kObjIdTagFirst + 6];
    EXPECT_EQ(int(tag.x), 20);
    EXPECT_EQ(int(tag.y), 21);
    EXPECT_EQ(int(tag.hidden), 1);
    EXPECT_EQ(int(tag.owner), 1);
    gUnit[6].status = 4; // abandoned: the tag stays where it was
    RemoveObject(6);
    EXPECT_EQ(int(gLoc[6].x), -1);
    EXPECT_EQ(int(tag.x), 20);
    gUnit[6].status = 3;
    PlaceObject(6, 20, 21);
    RemoveObject(6);
    EXPECT_EQ(int(tag.x), -1);
    EXPECT_EQ(int(tag.y), -1);
}

TEST_F(MapObjects, APlacedHelicopterOnTheGroundPopsUp) {
    HexRecord& hex = gBlock[HexIndex(12, 12)];
    hex.elevation = 4;
    hex.coverHeight = 6;
    UnitRecord& heli = gUnit[3];
    heli.unitClass = 53;
    heli.speed = 10;
    heli.movesUsed = 2;
    heli.altitude = 0;
    gMoveCacheKey = 7;
    PlaceObject(3, 12, 12);
    EXPECT_EQ(int(heli.altitude), 1);
    EXPECT_EQ(int(gLoc[3].height), 6 + 3 + 6) << "the higher of ground and cover, 3, and 6 more";
    EXPECT_EQ(int(heli.movesUsed), 2 + 10 / 2) << "half its speed spent";
    EXPECT_EQ(gMoveCacheKey, -1);
    // Already up: placing it again only refreshes its height.
    hex.coverHeight = 0;
    PlaceObject(3, 12, 12);
    EXPECT_EQ(int(heli.altitude), 1);
    EXPECT_EQ(int(gLoc[3].height), 4 + 9);
    EXPECT_EQ(int(heli.movesUsed), 7);
    hex = HexRecord{};
}

TEST_F(MapObjects, NumbersOutsideTheTableAreIgnored) {
    PlaceObject(-1, 10, 10);
    PlaceObject(int16_t(32000), 10, 10);
    PlaceObject(31999, 10, 10);
    EXPECT_EQ(int(gLoc[31999].x), 10);
    EXPECT_EQ(int(gLoc[0].x), -1);
}

TEST_F(MapObjects, AnimatedStepMovesTheCursorToo) {
    EXPECT_EQ(MoveObjectAndPause(0, 3, 15, 16), 1);
    EXPECT_EQ(int(gLoc[3].x), 15);
    EXPECT_EQ(gCursorX, 15);
    EXPECT_EQ(gCursorY, 16);
}

TEST(EvictForMemory, EmptyCacheCountsARetry) {
    int16_t retries = 0;
    EXPECT_FALSE(EvictForMemory(&retries));
    EXPECT_EQ(retries, 1);
}

} // namespace

// Walks over the units on a hex and round it, whose steps move units on and off it (onto slots
// before and after the step's own), against the same walk testing every slot: the same units in
// the same order, with the table and without, and the same walks again once the scope is gone.
TEST(UnitsByHex, WalksMeetWhatALookAtEverySlotMeets) {
    std::memset(gUnit, 0, sizeof gUnit);
    ClearMapObjectPositions();
    gMaxX = 40;
    gMaxY = 40;
    gUnitCount = 300;
    SeedRandom(5);
    auto near = [] {
        return std::pair<int16_t, int16_t>(int16_t(18 + RandomBelow(5)), int16_t(18 + RandomBelow(5)));
    };
    for (int16_t u = 0; u < 300; ++u) {
        gUnit[u].inUse = 1;
        const auto [x, y] =
            u % 3 ? near() : std::pair<int16_t, int16_t>(int16_t(RandomBelow(40)), int16_t(RandomBelow(40)));
        PlaceObject(u, x, y);
    }
    gLoc[299].x = 200; // beyond the tables: never within a walk of the map's hexes
    gLoc[299].y = 20;
    // Each step moves another unit: onto the hex, off it, off the map or out of the battle.
    auto step = [&](int16_t u) {
        const int16_t other = int16_t((u * 37 + 11) % 298);
        switch (u % 4) {
        case 0:
            PlaceObject(other, 20, 20);
            break;
        case 1:
            PlaceObject(other, int16_t(10 + u % 20), 5);
            break;
        case 2:
            RemoveObject(other);
            break;
        default:
            if (gUnit[other].inUse == 1) RemoveUnit(other);
            break;
        }
    };
    auto walk = [&](bool table, int16_t r, std::vector<int16_t>& seen) {
        std::vector<UnitRecord> units(gUnit, gUnit + kUnitSlots);
        std::vector<MapObjectRecord> objects(gLoc, gLoc + kMapObjectCount);
        seen.clear();
        {
            std::optional<UnitsByHexScope> scope;
            if (table) scope.emplace();
            for (int16_t u = r < 0 ? NextUnitOnHex(20, 20, -1) : NextUnitNear(20, 20, r, -1);
                 u >= 0 && u < 300; u = r < 0 ? NextUnitOnHex(20, 20, u) : NextUnitNear(20, 20, r, u)) {
                seen.push_back(u);
                step(u);
            }
        }
        std::copy(units.begin(), units.end(), gUnit);
        std::copy(objects.begin(), objects.end(), gLoc);
    };
    for (const int16_t r : {-1, 0, 1, 2}) {
        // The walk as the loops were written: every slot tested when reached.
        std::vector<int16_t> plain;
        {
            std::vector<UnitRecord> units(gUnit, gUnit + kUnitSlots);
            std::vector<MapObjectRecord> objects(gLoc, gLoc + kMapObjectCount);
            for (int16_t u = 0; u < 300; ++u) {
                const bool in = r < 0 ? gLoc[u].x == 20 && gLoc[u].y == 20
                                      : gLoc[u].x >= 0 && gLoc[u].y >= 0 &&
                                            HexDistance(20, 20, gLoc[u].x, gLoc[u].y) <= r;
                if (!in) continue;
                plain.push_back(u);
                step(u);
            }
            std::copy(units.begin(), units.end(), gUnit);
            std::copy(objects.begin(), objects.end(), gLoc);
        }
        std::vector<int16_t> withTable, without;
        walk(true, r, withTable);
        walk(false, r, without);
        EXPECT_GE(plain.size(), 6u) << r;
        EXPECT_EQ(withTable, plain) << r;
        EXPECT_EQ(without, plain) << r;
    }
    // A walk near the edge of the tables looks at every slot, and finds the same.
    {
        UnitsByHexScope scope;
        PlaceObject(5, 0, 0);
        EXPECT_EQ(NextUnitNear(1, 1, 2, -1), 5);
        EXPECT_EQ(NextUnitOnHex(0, 0, -1), 5);
        EXPECT_EQ(NextUnitOnHex(200, 20, -1), 299);
    }
    std::memset(gUnit, 0, sizeof gUnit);
    ClearMapObjectPositions();
    gUnitCount = 0;
    gMaxX = kMapColumns;
    gMaxY = kMapRows;
}

/*
 * Checks the laying of belts, wire, mines and teeth, the search for the nearest obstacle and the
 * placing of demolition charges. ClearField gives a test an empty map with side 0 at the left
 * edge, and the test then sets terrain, units and points by hand. Exact figures come from
 * gRandomHook, which pins the draws to their lowest or highest value, while seeded loops check
 * ranges. The hook is global, so it goes back to nullptr right after the calls that need it.
 */
#include "game/ai/obstacles.h"

#include <gtest/gtest.h>

#include "game/ai/demolition.h"
#include "game/common/battlestate.h"
#include "game/common/mapobjects.h"
#include "game/forces/unitsfixture.h"
#include "game/map/mapgen.h"

namespace {

// A clear map; side 0 defends from the left edge with the build points given.
void ClearField(int w, int h, int16_t points) {
    ResetBattle();
    // Coordinates below 1 mark an object as free, so LastFreeObject can hand out any of them.
    for (MapObjectRecord& o : gLoc)
        o.x = o.y = -1;
    gMaxX = w;
    gMaxY = h;
    gScenario.turn = 0;
    gScenario.mission[0] = kMissionDefend;
    gScenario.mission[1] = kMissionAssault;
    gScenario.mapSide[0] = 0;
    gScenario.mapSide[1] = 1;
    for (int v = 0; v < kVictoryHexes; ++v) {
        gScenario.vhX[v] = uint8_t(w - 10);
        gScenario.vhY[v] = uint8_t(h / 2);
    }
    gCurrentPlayer = 0;
    gEditorMode = 0;
    gLargeTowns = 0;
    gMineBuy2[0] = points;
    // Tests that call the placing functions directly get no rebuild from LayDefensiveMinefields,
    // so the layer is cleared here.
    std::memset(gHexOccupancy, 0, sizeof gHexOccupancy);
}

// The length of the unbroken run of the layer in the column from the row, going by step.
int RunLength(const uint8_t* layer, int x, int y, int step) {
    int n = 0;
    for (; y >= 1 && y < gMaxY - 1 && layer[HexIndex(x, y)] == 1; y += step)
        ++n;
    return n;
}

int ColumnWithRunFrom(const uint8_t* layer, int x0, int x1, int row) {
    for (int x = x0; x <= x1; ++x)
        if (layer[HexIndex(x, row)] == 1) return x;
    return -1;
}

TEST(Minefields, TwentyPointsBuyTwoBeltRunsAndTheRestGoesToTheMineLine) {
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        ClearField(100, 100, 20);
        SeedRandom(seed);
        LayDefensiveMinefields();
        // 0.48 x 100 gives 47; less a spread of 0 to 7 and 1 more, that is columns 39 to 46.
        const int top = ColumnWithRunFrom(gMine, 39, 46, 1);
        ASSERT_GE(top, 0) << "seed " << seed;
        const int first = RunLength(gMine, top, 1, 1);
        EXPECT_GE(first, 10) << "seed " << seed;
        EXPECT_LE(first, 12) << "seed " << seed;
        const int bottom = ColumnWithRunFrom(gMine, 39, 46, 98);
        ASSERT_GE(bottom, 0) << "seed " << seed;
        const int second = RunLength(gMine, bottom, 98, -1);
        // After a first run of 12, 8 points remain and the second is cut to 7, so the sum stays
        // within 20.
        EXPECT_LE(first + second, 20) << "seed " << seed;
        EXPECT_GT(second, 0);
        EXPECT_EQ(gMineBuy2[0], 0) << "the mine line spends what the belts left";
        EXPECT_EQ(gWire[HexIndex(top, 1)], 0);
    }
}

// Makes r() return 0 and d() return 1, so a test such as r(99) > 50 fails.
int32_t AlwaysLow(RandomDraw kind, int32_t bound) {
    return kind == RandomDraw::OneTo ? 1 : 0;
}

// Every draw at its lowest: no wire, no double belt, the widest runs; the figures follow.
TEST(Minefields, BudgetAccountingOfTheBeltsWithEveryDrawLow) {
    // With 60 points the first belt lays 12 and then 12 + 10 = 22, since s 60 lengthens a second
    // run. The other belt lays 11, which makes 45; its second run wants 21, but 15 points are left
    // and it gets 14. That is 59 of 60, and with no road to mine the last point returns to the
    // budget.
    struct Case {
        int16_t points;
        int firstRuns[2], secondRuns[2];
    } cases[] = {
        {20, {12, 0}, {7, 0}},   // the second belt is cut to the points left, less one
        {60, {12, 22}, {11, 14}} // each belt two runs; the second run near 0.4 x W
    };
    for (const Case& c : cases) {
        ClearField(100, 100, c.points);
        gRandomHook = AlwaysLow;
        LayDefensiveMinefields();
        gRandomHook = nullptr;
        // 0.48 x 100 truncates to 47: the first run stands in column 46, the second runs in 40.
        EXPECT_EQ(RunLength(gMine, 46, 1, 1), c.firstRuns[0]) << c.points;
        EXPECT_EQ(RunLength(gMine, 40, 1, 1), c.firstRuns[1]) << c.points;
        EXPECT_EQ(RunLength(gMine, 46, 98, -1), c.secondRuns[0]) << c.points;
        EXPECT_EQ(RunLength(gMine, 40, 98, -1), c.secondRuns[1]) << c.points;
        EXPECT_EQ(gMineBuy2[0], 0) << "the one point left goes to the mine line";
    }
}

// On a beach the belts consist of dragon's teeth, whose first layer has strength 10.
TEST(Minefields, BeachBeltsAreDragonsTeethAndNothingWithoutPoints) {
    ClearField(100, 100, 20);
    gBeach = 1;
    SeedRandom(5);
    LayDefensiveMinefields();
    const int top = ColumnWithRunFrom(gDragon, 39, 46, 1);
    ASSERT_GE(top, 0);
    EXPECT_EQ(gMine[HexIndex(top, 1)], 0);
    const int16_t teeth = ObjectOfRangeAt(kObjTeethFirst, kObjTeethLast, int16_t(top), 1);
    ASSERT_GE(teeth, 0);
    EXPECT_EQ(int(gLoc[teeth].direction1), 10);
    EXPECT_EQ(int(gLoc[teeth].hidden), 0);
    ClearField(100, 100, 0);
    LayDefensiveMinefields();
    // Objects are handed out from the top of the range, so the highest one still being free shows
    // that no wire or mine was laid.
    EXPECT_EQ(LastFreeObject(kObjFieldWorkFirst, kObjFieldWorkLast), kObjFieldWorkLast) << "nothing laid";
}

TEST(FieldWorks, BuildableHexesWireAndMineStrength) {
    ClearField(40, 40, 10);
    struct Case {
        const char* what;
        int16_t x, y;
        uint32_t flags;
        bool buildable;
    } cases[] = {
        {"open ground", 10, 10, 0, true},
        {"the edge ring", 0, 10, 0, false},
        {"the last column", 39, 10, 0, false},
        {"a building", 10, 11, kHexBuilding, false},
        {"water", 10, 12, kHexWater, false},
        {"a bridge over water", 10, 13, kHexWater | kHexWoodBridge, true},
    };
    for (const Case& c : cases) {
        gBlock[HexIndex(c.x, c.y)].flags = c.flags;
        EXPECT_EQ(CanBuildAtHex(c.x, c.y), c.buildable) << c.what;
    }
    ++gHexOccupancy[HexIndex(12, 12)];
    EXPECT_FALSE(CanBuildAtHex(12, 12)) << "a unit stands there";
    ASSERT_TRUE(TryPlaceWire(10, 10));
    EXPECT_EQ(gMineBuy2[0], 9) << "a wire hex costs one point";
    EXPECT_EQ(gWire[HexIndex(10, 10)], 1);
    EXPECT_FALSE(TryPlaceWire(10, 10)) << "wire once";
    EXPECT_FALSE(AddMineToHex(10, 10, 0)) << "no mines in wire";
    // Mines add ten a time; a computer minefield stops at forty.
    for (int k = 0; k < 6; ++k)
        ASSERT_TRUE(AddMineToHex(20, 20, 0));
    // The six calls share one object and store 10, 20, 30, 40, 40, 40, because the old strength is
    // cut to 30 before ten is added.
    const int16_t field = ObjectOfRangeAt(kObjFieldWorkFirst, kObjFieldWorkLast, 20, 20);
    EXPECT_EQ(int(gLoc[field].direction1), 40);
    EXPECT_EQ(int(gLoc[field].shape0), kShapeMinefield + 3);
    EXPECT_EQ(int(gLoc[field].hidden), 1);
    EXPECT_FALSE(PlaceWireObstacle(20, 20)) << "no wire on a minefield";
}

// The figures hold only while ChooseObjectiveHex names no victory hex for this unit, which leaves
// (0, 0) as the point to measure to. Seen from the objectives at (90, 50), the field at (30, 30)
// would lie behind the unit.
TEST(FieldWorks, NearestObstacleBetweenTheUnitAndItsObjective) {
    ClearField(100, 100, 0);
    PutUnit(0, 0, 1, 50, 50);
    EXPECT_EQ(NearestObstacleTowardObjective(0), 999);
    AddMineToHex(30, 30, 1);                  // hidden, on the way to (0, 0)
    AddDragonsTeethToHex(70, 70, 1);           // another range: not counted
    ASSERT_TRUE(AddMineToHex(80, 80, 1));      // behind the unit
    EXPECT_EQ(NearestObstacleTowardObjective(0), RoundedDistance(30, 30, 50, 50));
    gCurrentPlayer = 1;
    ASSERT_TRUE(TryPlaceWire(40, 40));         // known: its distance counts half
    EXPECT_EQ(NearestObstacleTowardObjective(0), RoundedDistance(40, 40, 50, 50) / 2);
}

// The opposite end from AlwaysLow: r(n) gives n - 1 and d(n) gives n.
int32_t AlwaysHigh(RandomDraw kind, int32_t bound) {
    return kind == RandomDraw::OneTo ? bound : bound - 1;
}

TEST(Demolitions, ACrossingScanTakesTheFirstOddColumnFromTheCentre) {
    ClearField(160, 60, 0);
    // Road in every column of row 20 means the terrain does not tell the columns apart; 79 and 77
    // follow from the draws and the scan down from the centre, 80.
    for (int x = 0; x < 160; ++x)
        gBlock[HexIndex(x, 20)].flags = kHexRoad;
    PutUnit(0, 0, kClassDemolition, 1, 1);
    PutUnit(3, 0, kClassDemolition, 1, 2);
    gRandomHook = AlwaysHigh; // r(99) = 98: odd columns take, even ones refuse
    PlaceSideDemolitions(0);
    gRandomHook = nullptr;
    EXPECT_EQ(int(gLoc[0].x), 79);
    EXPECT_EQ(int(gLoc[0].y), 20);
    EXPECT_EQ(int(gLoc[3].x), 77) << "the next odd column: a charge already holds 79";
    // Map side 1 scans from the centre up.
    ClearField(160, 60, 0);
    gScenario.mapSide[0] = 1;
    gBlock[HexIndex(100, 7)].flags = kHexRailway;
    PutUnit(0, 0, kClassDemolition, 1, 1);
    SeedRandom(2);
    // The railway hex in column 100 is the only crossing on this map. The test allows up to 50
    // calls to reach it, and the fixed seed keeps the outcome the same from run to run.
    for (int k = 0; k < 50 && gLoc[0].x != 100; ++k)
        PlaceSideDemolitions(0);
    EXPECT_EQ(int(gLoc[0].x), 100);
}

TEST(Demolitions, RandomPlacementStaysInItsBandOrGivesUp) {
    ClearField(160, 60, 0);
    PutUnit(1, 0, kClassDemolition, 1, 1);
    gScenario.mission[0] = kMissionAssault;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SeedRandom(seed);
        PlaceDemolitionRandomly(1);
        // For 160 columns the centre is 80, and the band reaches 23 columns back toward side 0's
        // edge. Of the 60 rows, three at either end stay free.
        EXPECT_GE(int(gLoc[1].x), 80 - 23);
        EXPECT_LE(int(gLoc[1].x), 80);
        EXPECT_GE(int(gLoc[1].y), 3);
        EXPECT_LE(int(gLoc[1].y), 56);
    }
    // A band that is all water: after its candidates the charge stays where it is.
    for (int x = 0; x < 160; ++x)
        for (int y = 0; y < 60; ++y)
            gBlock[HexIndex(x, y)].flags = kHexWater;
    // Column 5 lies outside the band, so any placement in it would show.
    PlaceObject(1, 5, 5);
    PlaceDemolitionRandomly(1);
    EXPECT_EQ(int(gLoc[1].x), 5);
    EXPECT_EQ(int(gLoc[1].y), 5);
}

} // namespace

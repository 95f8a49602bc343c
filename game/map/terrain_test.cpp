/*
 * Checks the terrain table, the base tile rule, the edge builder, the tile encoders and the ground
 * queries against fixed expected numbers. The tests write straight into the global map tables and
 * scenario settings, call the code and read results from its return values or from the same
 * globals. The edge tests share a fixture that fills the map with one terrain, so a few changed
 * hexes account for the pieces found. Because the globals outlive a test, map data is cleared
 * before a test writes to it.
 */
#include "game/map/terrain.h"

#include <gtest/gtest.h>

#include <set>

#include "game/common/scenario.h"
#include "game/common/mapdata.h"
#include "game/shell/hexgeom.h"
#include "game/shell/random.h"
#include "game/shell/text.h"

namespace {

TEST(TerrainDefinitions, RowsOfKindsAndSingles) {
    struct Row {
        int16_t id, priority, tiles, substitute, level, sheet;
    };
    // Rows 45 and 46 stand apart: their level field holds the row's own id, outside 0..15, and
    // their priority of -1 keeps them out of the edge pass.
    const Row rows[] = {
        {0, 0, 0, -1, 0, 23},        {1, 22, 35, 1, 0, 0},       {4, 22, 35, 1, 3, 1},
        {57, 22, 35, 1, 4, 1},       {68, 22, 35, 1, 15, 1},     {129, 17, 35, 36, 4, 21},
        {141, 65, 15, 32, 4, 19},    {9, 95, 5, 9, 0, 4},        {169, 95, 5, 9, 1, 39},
        {183, 95, 5, 9, 15, 39},     {198, 98, 5, 55, 15, 40},   {213, 85, 5, 31, 15, 41},
        {40, 120, 5, 40, 0, 22},     {43, 120, 5, 40, 3, 22},    {50, 50, 5, 47, 3, 28},
        {56, 110, 5, 26, 0, 34},     {415, 103, 40, 415, 0, 74}, {416, 103, 30, 415, 1, 75},
        {430, 103, 30, 415, 15, 75}, {431, 119, 10, -1, 0, 76},  {433, 109, 5, 431, 0, 78},
        {45, -1, 9, -1, 45, 26},     {46, -1, 23, -1, 46, 27},   {382, -1, 18, -1, 0, 69},
        {549, 10, 35, 534, 15, 96},  {284, -1, 0, -1, 0, 53},    {153, 56, 15, 153, 0, 35},
        {168, 56, 15, 153, 15, 36},
    };
    for (const Row& r : rows) {
        const TerrainDefinition& d = gTerrainDef[r.id];
        EXPECT_EQ(d.edgePriority, r.priority) << "row " << r.id;
        EXPECT_EQ(d.tileCount, r.tiles) << "row " << r.id;
        EXPECT_EQ(d.edgeSubstitute, r.substitute) << "row " << r.id;
        EXPECT_EQ(d.level, r.level) << "row " << r.id;
        EXPECT_EQ(d.sheet, r.sheet) << "row " << r.id;
    }
    // An undefined row has edge substitute 0, not the -1 that defined rows use to name themselves.
    for (int id = kDefinedTerrainIds; id < kTerrainDefCount; ++id) {
        const TerrainDefinition& d = gTerrainDef[id];
        EXPECT_TRUE(d.edgePriority == 0 && d.tileCount == 0 && d.edgeSubstitute == 0 && d.level == 0 &&
                    d.sheet == 0)
            << "row " << id;
    }
}

TEST(TerrainDefinitions, KindLevelRows) {
    // Kind, level, expected row. Kind 1 has rows 1..4 for levels 0..3 and a separate run from 57
    // for level 4 up, so level 15 gives 57 + 11 = 68. Kind 40 stops at four levels, so level 7
    // gives 43; kind 10 has a single row; levels -3 and 99 are clamped to 0 and 15.
    const int16_t cases[][3] = {{1, 0, 1},     {1, 3, 4},    {1, 4, 57},  {1, 15, 68},
                                {36, 4, 129},  {32, 4, 141}, {9, 1, 169}, {55, 15, 198},
                                {31, 2, 200},  {40, 7, 43},  {47, 2, 49}, {153, 15, 168},
                                {534, 1, 535}, {10, 5, 10},  {1, -3, 1},  {1, 99, 68}};
    for (const auto& c : cases)
        EXPECT_EQ(TerrainKindRow(c[0], c[1]), c[2]) << c[0] << " level " << c[1];
}

TEST(TerrainDefinitions, BaseTileRule) {
    SeedRandom(7);
    std::set<int16_t> seen;
    // With 2000 draws over 15 variants a missing one is practically impossible, so the set size of
    // 15 shows that both ends of the range are reached.
    for (int i = 0; i < 2000; ++i) {
        const int16_t tile = RandomBaseTile(kTerrainRough); // sheet 2, 15 variants
        ASSERT_GE(tile, 2 * 250 + 31);
        ASSERT_LT(tile, 2 * 250 + 31 + 15);
        seen.insert(tile);
    }
    EXPECT_EQ(seen.size(), 15u);
    EXPECT_EQ(RandomBaseTile(kTerrainStreamPieces), 6 * 250 + 31); // no variants: index 31
    ClearMapData();
    SetHexBaseTerrain(3, 4, 57);
    EXPECT_EQ(gTerId[HexIndex(3, 4)], 57);
    EXPECT_GE(gTerrain[HexIndex(3, 4)], 250 + 31);
    EXPECT_LT(gTerrain[HexIndex(3, 4)], 250 + 31 + 35);
    // Neither call may change hex (3, 4): the first names a column beyond the tables, the second
    // an id one past the last row, 699.
    SetHexBaseTerrain(160, 4, 5); // off the tables
    SetHexBaseTerrain(3, 4, 700); // no such row
    EXPECT_EQ(gTerId[HexIndex(3, 4)], 57);
}

// Fixture for the edge pass: a 20 x 20 map in play inside larger tables, filled with summer clear
// (priority 22, level 0). Uniform ground casts no edges, so a test sees just the pieces caused by
// the hexes it changes.
class EdgeTiles : public ::testing::Test {
  protected:
    void SetUp() override {
        ClearMapData();
        gMaxX = 20;
        gMaxY = 20;
        for (int x = 0; x < kMapColumns; ++x)
            for (int y = 0; y < kMapRows; ++y)
                gTerId[HexIndex(x, y)] = kTerrainSummerClear;
    }
    // The map size is global too; setting it back to the full tables keeps the small map from
    // leaking into later tests.
    void TearDown() override {
        ClearMapData();
        gMaxX = kMapColumns;
        gMaxY = kMapRows;
    }
    static void SetId(int x, int y, int16_t id) { gTerId[HexIndex(x, y)] = id; }
    static void SetNeighbour(int x, int y, int16_t d, int16_t id) {
        int16_t nx, ny;
        HexStep(d, 1, int16_t(x), int16_t(y), nx, ny);
        SetId(nx, ny, id);
    }
    // Returns the first count tiles in stored order, so a comparison checks the order as well as
    // the pieces.
    static std::vector<int> Pieces(int x, int y) {
        const EdgeRecord& e = gEdge[HexIndex(x, y)];
        std::vector<int> pieces;
        for (int i = 0; i < e.count; ++i)
            pieces.push_back(e.tiles[i]); // the record is packed: copy by value
        return pieces;
    }
};

TEST_F(EdgeTiles, EqualOrLowerNeighboursAndNegativePriorityGiveNone) {
    SetNeighbour(10, 10, 0, kTerrainDesertClear); // priority 17 < 22
    SetId(5, 5, kTerrainTreesInLeaf);             // priority -1 among higher rough
    for (int16_t d = 0; d < 6; ++d)
        SetNeighbour(5, 5, d, kTerrainRough);
    SetId(15, 15, 700 - 1); // an all-zero row: priority 0, below its neighbours
    SetId(12, 12, 900);     // an id from a damaged file: no edges, no harm
    SetId(12, 14, -7);
    BuildEdgeTiles();
    EXPECT_TRUE(Pieces(10, 10).empty());
    EXPECT_TRUE(Pieces(5, 5).empty());
    EXPECT_TRUE(Pieces(12, 12).empty());
    EXPECT_TRUE(Pieces(12, 14).empty());
    EXPECT_EQ(Pieces(15, 15).size(), 1u); // cast on by its six clear neighbours
}

TEST_F(EdgeTiles, LargestArcsFirstFromTheSubstituteSheet) {
    for (int16_t d = 0; d < 6; ++d)
        SetNeighbour(5, 5, d, 69); // rough at level 4: substitute row 5 is not used
    for (int16_t d = 0; d < 6; ++d)
        SetNeighbour(10, 10, d, kTerrainRough);
    // Three sides that do not form one arc split into two pieces: index 11 covers the adjoining
    // sides 0 and 1, index 1 the lone side 3, and the longer arc is stored first.
    for (int16_t d : {0, 1, 3})
        SetNeighbour(14, 6, d, kTerrainRough);
    BuildEdgeTiles();
    EXPECT_EQ(Pieces(10, 10), (std::vector<int>{2 * 250 + 30}));
    EXPECT_EQ(Pieces(14, 6), (std::vector<int>{2 * 250 + 11, 2 * 250 + 1}));
    EXPECT_EQ(Pieces(5, 5), (std::vector<int>{3 * 250 + 30})); // higher level: the neighbour's own sheet
}

TEST_F(EdgeTiles, LowerWeightedNeighbourTerrainIsStoredFirst) {
    // The expected order follows priority, not direction: 62, then 110, then 120 twice. Id 56 is
    // at level 0 like the hex, so its edge comes from substitute row 26 on sheet 14 and not from
    // its own sheet 34. Water on sides 0 and 4 does not adjoin and needs two pieces.
    SetNeighbour(10, 10, 0, kTerrainWater); // 120
    SetNeighbour(10, 10, 3, kTerrainRough); // 62
    SetNeighbour(10, 10, 4, kTerrainWater);
    SetNeighbour(10, 10, 1, 56); // 110, edges from the soft sand sheet
    BuildEdgeTiles();
    EXPECT_EQ(Pieces(10, 10), (std::vector<int>{2 * 250 + 1, 14 * 250 + 5, 22 * 250 + 4, 22 * 250 + 2}));
}

TEST_F(EdgeTiles, BorderCastsNothingAndHigherLevelsMakeSlopes) {
    SetId(0, 5, kTerrainRough); // the map border ring casts no edge on (1, 5)
    SetId(5, 19, kTerrainRough);
    // Id 2 is the same kind as the ground around it, one level up, so the level alone makes its
    // edge fall on (9, 8).
    SetId(8, 8, 2);   // level 1 next to level-0 (9, 8)
    SetId(12, 8, 41); // water at level 1 beside water at level 0
    SetId(13, 8, kTerrainWater);
    gBlock[HexIndex(13, 8)].elevation = -1;
    gBlock[HexIndex(9, 8)].elevation = 0;
    BuildEdgeTiles();
    EXPECT_TRUE(Pieces(1, 5).empty());
    EXPECT_TRUE(Pieces(5, 18).empty());
    EXPECT_EQ(Pieces(9, 8), (std::vector<int>{1 * 250 + 1}));
    EXPECT_TRUE(gBlock[HexIndex(9, 8)].flags & kHexSlope);
    // The slope that started at elevation 0 is raised to 5, while the water hex at -1 gets the
    // flag but keeps its elevation.
    EXPECT_EQ(gBlock[HexIndex(9, 8)].elevation, 5);
    EXPECT_EQ(Pieces(13, 8), (std::vector<int>{22 * 250 + 1}));
    EXPECT_TRUE(gBlock[HexIndex(13, 8)].flags & kHexSlope);
    EXPECT_EQ(gBlock[HexIndex(13, 8)].elevation, -1);
    EXPECT_FALSE(gBlock[HexIndex(10, 10)].flags & kHexSlope);
}

TEST_F(EdgeTiles, OnlyTheMapInPlayIsBuilt) {
    gEdge[HexIndex(25, 5)].count = 3; // beyond gMaxX: left alone
    // This water would cast an edge on (25, 5) if the pass went beyond column 19, and the planted
    // count of 3 would then change.
    SetId(25, 6, kTerrainWater);
    BuildEdgeTiles();
    EXPECT_EQ(gEdge[HexIndex(25, 5)].count, 3);
}

TEST(TileEncoders, LinePiecesAndSeasonalPieces) {
    EXPECT_EQ(LineTileNumber(936), 24 * 250);
    EXPECT_EQ(LineTileNumber(950), 24 * 250 + 14);
    struct Case {
        uint8_t season, region, month, beach, wide;
        int16_t streamSheet;
    };
    // Sheet 77 needs season 2, region 0, month 1 or 2, and neither beach nor wide river. Each row
    // after the first two breaks one of these conditions and falls back to sheet 6.
    const Case streams[] = {
        {2, 0, 1, 0, 0, 77}, {2, 0, 2, 0, 0, 77}, {2, 0, 3, 0, 0, 6}, {2, 3, 1, 0, 0, 6},
        {2, 0, 1, 1, 0, 6},  {2, 0, 1, 0, 1, 6},  {1, 0, 1, 0, 0, 6}, {0, 0, 2, 0, 0, 6},
    };
    for (const Case& c : streams) {
        gScenario.season = c.season;
        gScenario.region = c.region;
        gScenario.month = c.month;
        gBeach = c.beach;
        gWideRiver = c.wide;
        EXPECT_EQ(StreamTileNumber(133), c.streamSheet * 250) << int(c.season) << " " << int(c.month);
        // Code 147 lands on index 1 again, the same tile as 134, although 133..146 already fill
        // indices 0..13.
        EXPECT_EQ(StreamTileNumber(147), StreamTileNumber(134));
        EXPECT_EQ(StreamTileNumber(146), c.streamSheet * 250 + 13);
    }
    gBeach = gWideRiver = 0;
    gScenario.region = 0;
    const int16_t hedge[3] = {50, 50, 51}, trench[3] = {54, 52, 53};
    const uint8_t ink[3] = {10, 10, 14};
    for (uint8_t season = 0; season < 3; ++season) {
        gScenario.season = season;
        EXPECT_EQ(HedgerowTileNumber(135), hedge[season] * 250 + 2);
        // TrenchTileNumber also writes this colour entry as a side effect; zeroing it first proves
        // that the call set it. Code 159 gives index 13, which is 159 - 146.
        gTextColourMaps[0][9] = 0;
        EXPECT_EQ(TrenchTileNumber(159), trench[season] * 250 + 13);
        EXPECT_EQ(gTextColourMaps[0][9], ink[season]);
    }
    gScenario.season = 1;
}

TEST(TerrainTests, BuildingKindRoughAndPaddy) {
    ClearMapData();
    const int16_t tiles[][2] = {{6249, 0}, {6250, 1}, {6279, 1}, {6280, 2}, {6499, 2}, {6500, 0}, {-1, 0}};
    for (const auto& t : tiles) {
        gPaved[HexIndex(4, 4)] = t[0];
        EXPECT_EQ(BuildingKindAtHex(4, 4), t[1]) << t[0];
    }
    EXPECT_EQ(BuildingKindAtHex(-1, 4), 0);
    // Id, rough, paddy-mud-or-impassable. The cases sit on both sides of the range ends: 5 and 8,
    // 80 and 81, 381 and 382 for rough, 261 and 262, 279 and 280 for the other query. Ids 262 and
    // 263 belong to neither.
    const int16_t ids[][3] = {{4, 0, 0},   {5, 1, 0},   {8, 1, 0},   {9, 0, 0},   {69, 1, 0},
                              {80, 1, 0},  {81, 0, 0},  {366, 1, 0}, {381, 1, 0}, {382, 0, 0},
                              {449, 1, 0}, {229, 0, 0}, {230, 0, 1}, {261, 0, 1}, {262, 0, 0},
                              {263, 0, 0}, {264, 0, 1}, {279, 0, 1}, {280, 0, 0}};
    for (const auto& c : ids) {
        gTerId[HexIndex(4, 4)] = c[0];
        EXPECT_EQ(IsRoughGround(4, 4), c[1] != 0) << c[0];
        EXPECT_EQ(IsPaddyMudOrImpassable(4, 4), c[2] != 0) << c[0];
    }
    EXPECT_FALSE(IsRoughGround(160, 0));
    ClearMapData();
}

} // namespace

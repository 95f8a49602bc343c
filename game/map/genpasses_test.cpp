#include "game/map/genpasses.h"

#include <optional>
#include <string>
#include <vector>

#include "game/common/scenario.h"
#include "game/map/hedges.h"
#include "game/map/lines.h"
#include "game/map/mapbuild_testmap.h"
#include "game/map/scriptedrandom_fixture.h"
#include "game/map/setters.h"
#include "game/shell/hexgeom.h"

namespace {

using maptest::DrawKind;
using maptest::ScriptedRandom;

class GeneratorPasses : public TestMap {
  protected:
    void SetUp() override {
        TestMap::SetUp();
        gRoadCode = 0;
        gTerrainModCode = 0;
        gRoadsideMode = -1;
        gScenario.year = 44;
    }

    static void Road(int x, int y) {
        H(x, y).flags |= kHexRoad;
        Layer(gRoad, x, y) = RoadPieceTile(936);
    }
    static int16_t Sheet(int16_t tile) { return int16_t(tile / kTilesPerSheet); }
};

// The roadside pass round one road hex: a neighbour with a line tile, a water neighbour and a paved
// neighbour of a secondary road are left alone; the others get rough ground (road codes other than
// 2) and trees, each by its roll. With every roll hitting: rough of kind 5, cover 0 + (1 + 1) + 8.
TEST_F(GeneratorPasses, RoadsidePassRoundARoadHex) {
    struct Case {
        int16_t roadCode, roadsideMode;
        bool hits;
        bool rough, trees;
    };
    const Case cases[] = {
        {3, -1, true, true, true},    {2, -1, true, false, true},   {0, 1, true, true, true},
        {3, -1, false, false, false}, {3, 255, true, false, false}, {0, -1, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("road code " + std::to_string(c.roadCode) + " roadside " +
                     std::to_string(c.roadsideMode) + (c.hits ? " hits" : " misses"));
        Reset(30, 30);
        Road(10, 10);
        Layer(gRiver, 11, 10) = 3;      // east: a line tile
        Water(9, 10, 9, 10);            // west: water
        H(10, 9).flags = kHexPavedRoad; // north-east: paved, by a secondary road
        gRoadCode = c.roadCode;
        gRoadsideMode = c.roadsideMode;
        ScriptedRandom draws;
        if (c.hits)
            draws.AnswerLowest();
        else
            draws.AnswerHighest();
        TerrainModifierPass();
        // (9, 9) lies by the paved hex too, which has its own roadside: the two hexes by the road alone.
        for (auto [x, y] : {std::pair{10, 11}, std::pair{9, 11}}) {
            const HexRecord& h = H(x, y);
            EXPECT_EQ((h.flags & kHexRough) != 0, c.rough) << x << "," << y;
            EXPECT_EQ((h.flags & kHexTrees) != 0, c.trees) << x << "," << y;
            EXPECT_EQ(Id(x, y), c.rough ? 5 : 1);
            EXPECT_EQ(+h.coverHeight, (c.rough ? 2 : 0) + (c.trees ? 8 : 0));
            if (c.trees) {
                EXPECT_EQ(Sheet(Layer(gField, x, y)), gTerrainDef[kTerrainTreesInLeaf].sheet);
            }
        }
        EXPECT_EQ(+H(11, 10).flags, 0u);
        EXPECT_EQ(+H(9, 10).flags, kHexWater);
        EXPECT_EQ(+H(10, 9).flags, kHexPavedRoad);
    }
}

// The tree sheet and rough kind of the roadside and margin passes, first matching row: winter with
// arid on from March to November has no row of its own and falls through to 17 and 5 (53 in the
// jungle); December and January keep 52 and 22 whatever the arid switch.
TEST_F(GeneratorPasses, RoadsideTreeSheetAndRoughKindBySeason) {
    struct Case {
        uint8_t season, month, arid, savannah, jungle;
        int location;
        int16_t sheetRow, rough;
    };
    const Case cases[] = {
        {kSeasonSummer, 6, 0, 0, 0, 0, 17, 5},    {kSeasonSummer, 3, 0, 0, 0, 0, 382, 5},
        {kSeasonSummer, 10, 0, 0, 0, 0, 516, 5},  {kSeasonSummer, 11, 0, 0, 0, 0, 382, 5},
        {kSeasonSummer, 6, 0, 1, 0, 0, 17, 5},    {kSeasonWinter, 6, 0, 0, 0, 0, 382, 22},
        {kSeasonWinter, 12, 0, 0, 0, 0, 52, 22},  {kSeasonWinter, 1, 1, 0, 0, 0, 52, 22},
        {kSeasonWinter, 6, 1, 0, 0, 0, 17, 5},    {kSeasonWinter, 6, 1, 0, 1, 0, 53, 5},
        {kSeasonDesert, 6, 0, 0, 0, 20, 53, 434}, {kSeasonDesert, 6, 0, 0, 0, 5, 53, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("season " + std::to_string(c.season) + " month " + std::to_string(c.month) + " arid " +
                     std::to_string(c.arid) + " jungle " + std::to_string(c.jungle));
        Reset(30, 30);
        gScenario.season = c.season;
        gScenario.month = c.month;
        gScenario.location = uint16_t(c.location);
        gAridTerrain = c.arid;
        gSavannahTerrain = c.savannah;
        gJungle = c.jungle;
        Road(10, 10);
        gRoadCode = 3;
        ScriptedRandom draws;
        draws.AnswerLowest();
        RoadsidePass();
        EXPECT_EQ(Id(10, 11), c.rough);
        EXPECT_EQ(Sheet(Layer(gField, 10, 11)), gTerrainDef[c.sheetRow].sheet);
    }
    gAridTerrain = gSavannahTerrain = 0;
}

// Hedgerows along a secondary road (road code 1): every neighbour of the road that may carry one
// gets a hedgerow, except a city-grid hex and the hexes next to it, whose marks the thinning drops.
TEST_F(GeneratorPasses, HedgerowsAlongARoad) {
    for (int x = 3; x <= 26; ++x)
        Road(x, 15);
    gCityBlockLayer[HexIndex(10, 14)] = 1;
    gRoadCode = 1;
    ScriptedRandom draws;
    draws.AnswerHighest(); // no mark thinned at random; both kinds of road
    TerrainModifierPass();
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < 30; ++y) {
            bool expected = false;
            if (y == 14) expected = x >= 3 && x <= 27 && (x < 9 || x > 11);
            if (y == 16) expected = x >= 3 && x <= 27;
            if (y == 15) expected = x == 2 || x == 27;
            EXPECT_EQ((H(x, y).flags & kHexHedgerow) != 0, expected) << x << "," << y;
            if (expected) {
                EXPECT_GE(HedgerowPieceIndex(Layer(gRiver, x, y)), 0) << x << "," << y;
            }
        }
    for (int x = 3; x <= 26; ++x)
        EXPECT_EQ(+H(x, 15).flags, kHexRoad);
}

// Without a road the marking step marks nothing: the hedgerows already on the map are refitted but
// not laid again, so their banks keep their height (the north-east pairs are laid again only after
// a marking).
TEST_F(GeneratorPasses, HedgerowsAlongRoadsWithoutRoadsKeepTheBanks) {
    int16_t nx, ny;
    HexStep(5, 1, 10, 10, nx, ny);
    for (auto [x, y] : {std::pair<int, int>{10, 10}, std::pair<int, int>{nx, ny}}) {
        H(x, y).flags = kHexHedgerow;
        H(x, y).elevation = 5;
        Layer(gRiver, x, y) = HedgerowTileNumber(160);
    }
    ScriptedRandom draws;
    draws.AnswerHighest();
    HedgerowsAlongRoads(true, true);
    EXPECT_EQ(+H(10, 10).elevation, 5);
    EXPECT_EQ(+H(nx, ny).elevation, 5);
    EXPECT_EQ(+H(10, 10).flags, kHexHedgerow);
}

// Thinning: a marked open hex loses its mark with 1 in 99, or 3 in 99 on a paved road or next to a
// secondary road; a building, pavement, water, city-grid or sunken hex clears its neighbours' marks.
// Every roll here gives 2: only the marks by roads go.
TEST_F(GeneratorPasses, ThinningHedgerowMarks) {
    auto mark = [](int x, int y) { gHedgeMark[HexIndex(x, y)] = 1; };
    mark(5, 5);
    mark(10, 5);
    Road(11, 5);
    mark(15, 5);
    H(15, 5).flags = kHexPavedRoad;
    H(20, 10).flags = kHexWoodenBuilding;
    mark(20, 10);
    for (int16_t d = 0; d < 6; ++d) {
        int16_t x, y;
        HexStep(d, 1, 20, 10, x, y);
        mark(x, y);
    }
    H(5, 20).elevation = -1;
    int16_t sx, sy;
    HexStep(0, 1, 5, 20, sx, sy);
    mark(sx, sy);
    ScriptedRandom draws;
    draws.Respond([](DrawKind, int32_t) { return std::optional<int32_t>(2); });
    ThinHedgerowMarks();
    auto marked = [](int x, int y) { return gHedgeMark[HexIndex(x, y)] != 0; };
    EXPECT_TRUE(marked(5, 5));
    EXPECT_FALSE(marked(10, 5));
    EXPECT_FALSE(marked(15, 5));
    for (int16_t d = 0; d < 6; ++d) {
        int16_t x, y;
        HexStep(d, 1, 20, 10, x, y);
        EXPECT_FALSE(marked(x, y)) << "direction " << d;
    }
    EXPECT_TRUE(marked(20, 10)); // the building's own mark is not its neighbours'
    EXPECT_FALSE(marked(sx, sy));
}

// Embankments: a hex at elevation 0..9 with a paved road flag, or (not paved only) a secondary road
// flag, a road tile or a paved tile without buildings, rises to 5 on the base kind's level-1 row.
TEST_F(GeneratorPasses, RoadEmbankments) {
    for (int16_t pavedOnly : {int16_t(1), int16_t(0)}) {
        Reset(30, 30);
        H(5, 5).flags = kHexPavedRoad;
        H(6, 5).flags = kHexRoad;
        H(6, 5).elevation = 3;
        Layer(gRoad, 7, 5) = 5;
        Layer(gPaved, 8, 5) = 5;
        Layer(gPaved, 9, 5) = 5;
        H(9, 5).flags = kHexBuilding;
        H(10, 5).flags = kHexPavedRoad;
        H(10, 5).elevation = 10;
        H(11, 5).flags = kHexPavedRoad;
        H(11, 5).elevation = -2;
        RaiseRoadEmbankments(pavedOnly);
        auto raised = [](int x) { return H(x, 5).elevation == 5; };
        EXPECT_TRUE(raised(5));
        EXPECT_EQ(Id(5, 5), TerrainKindRow(1, 1));
        EXPECT_EQ(+H(5, 5).coverHeight, 5);
        EXPECT_EQ(+H(5, 5).flags, kHexPavedRoad);
        for (int x : {6, 7, 8})
            EXPECT_EQ(raised(x), pavedOnly == 0) << x;
        EXPECT_FALSE(raised(9));
        EXPECT_EQ(+H(10, 5).elevation, 10);
        EXPECT_EQ(+H(11, 5).elevation, -2);
    }
}

// The terrain modifier codes, each run with rolls that decide it. A block of crops stands at
// 10..14, 10..14 with a ring of plain neighbours, a paved road hex at (20, 20) and a bridge in water
// at (25, 25).
TEST_F(GeneratorPasses, TerrainModifierCodes) {
    struct Case {
        const char* name;
        int16_t code;
        std::vector<int16_t> fours; // the scripted RandomOneTo(4) / RandomOneTo(5) of codes 5 and 6
        uint8_t year;
        bool terraced, rough, trees, hedgerows, embankment, bridgeGone;
    };
    const Case cases[] = {
        {"1", 1, {}, 44, true, false, false, true, false, false},
        {"2", 2, {}, 44, true, false, false, false, false, false},
        {"3", 3, {}, 44, false, true, true, false, false, false},
        {"4", 4, {}, 44, true, true, true, false, false, false},
        {"5 both", 5, {4, 4}, 44, false, true, true, false, true, false},
        {"5 embankment", 5, {1, 3, 1}, 44, false, false, false, false, true, false},
        {"5 neither", 5, {3, 4, 2}, 44, false, false, false, false, false, false},
        {"6 margins", 6, {4}, 44, false, true, true, false, false, false},
        {"6 nothing", 6, {3}, 44, false, false, false, false, false, false},
        {"7 old war", 7, {}, 10, false, false, false, false, false, true},
        {"7 modern", 7, {}, 44, false, false, false, false, false, false},
        {"0", 0, {}, 44, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("code ") + c.name);
        Reset(40, 40);
        for (int16_t x = 10; x <= 14; ++x)
            for (int16_t y = 10; y <= 14; ++y)
                SetFieldHex(9, x, y);
        H(20, 20).flags = kHexPavedRoad;
        Water(25, 25, 25, 25);
        H(25, 25).flags |= kHexWoodBridge;
        Layer(gRoad, 25, 25) = RoadPieceTile(974);
        gTerrainModCode = c.code;
        gScenario.year = c.year;
        ScriptedRandom draws;
        // The chances of codes 5 and 6 in turn; on the margins terrace (18 in 20), rough and trees
        // hit, and the hedgerow marks are not thinned.
        size_t next = 0;
        const int16_t chanceBound = c.code == 6 ? 5 : 4;
        draws.Respond([&](DrawKind k, int32_t n) -> std::optional<int32_t> {
            if (k == DrawKind::OneTo && n == chanceBound && next < c.fours.size()) return c.fours[next++];
            if (k == DrawKind::OneTo) return 1;
            if (n == 99) return 50;
            return 0;
        });
        TerrainModifierPass();
        EXPECT_EQ(next, c.fours.size());
        // (9, 12) is the ring hex west of the block.
        const HexRecord& ring = H(9, 12);
        if (c.hedgerows) {
            EXPECT_TRUE(ring.flags & kHexHedgerow);
        } else {
            EXPECT_EQ(ring.elevation, c.terraced ? 10 : 0);
            EXPECT_EQ((ring.flags & kHexRough) != 0, c.rough);
            EXPECT_EQ((ring.flags & kHexTrees) != 0, c.trees);
        }
        EXPECT_EQ(H(20, 20).elevation == 5, c.embankment);
        EXPECT_EQ(Layer(gRoad, 25, 25) == kNoTile, c.bridgeGone);
        EXPECT_EQ(+H(25, 25).flags, c.bridgeGone ? kHexWater : kHexWater | kHexWoodBridge);
        // The block itself is never touched.
        EXPECT_EQ(+H(12, 12).flags, kHexField);
    }
}

} // namespace
